#include "editor/PluginEditor.h"

#include "shell/PluginFilter.h"

namespace veskPluginSuite
{

PluginEditor::PluginEditor(PluginFilter& filter) : juce::AudioProcessorEditor(filter) {}

PluginEditor::~PluginEditor() = default;

} // namespace veskPluginSuite
