#pragma once

#include "compressor/MainControls.h"
#include "editor/PluginEditor.h"

namespace vesk3
{

/** The compressor's editor: the suite frame with the compressor's background and panel. */
class PluginEditor : public veskPluginSuite::PanelEditor<MainControls>
{
public:
    explicit PluginEditor(veskPluginSuite::PluginFilter& filter);
    ~PluginEditor() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PluginEditor)
};

} // namespace vesk3
