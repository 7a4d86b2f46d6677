#pragma once

#include "editor/PluginEditor.h"
#include "editor/equaliser/MainControls.h"

namespace vesk2
{

/** The equaliser's editor: the suite frame with the equaliser's background and panel. */
class PluginEditor : public veskPluginSuite::PanelEditor<MainControls>
{
public:
    explicit PluginEditor(veskPluginSuite::PluginFilter& filter);
    ~PluginEditor() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PluginEditor)
};

} // namespace vesk2
