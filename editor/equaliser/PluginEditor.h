#pragma once

#include "editor/PluginEditor.h"

namespace vesk2
{

/** The equaliser's editor: the suite frame with the equaliser's background and panel. */
class PluginEditor : public veskPluginSuite::PluginEditor
{
public:
    explicit PluginEditor(veskPluginSuite::PluginFilter& filter);
    ~PluginEditor() override;

private:
    void meteringTimerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PluginEditor)
};

} // namespace vesk2
