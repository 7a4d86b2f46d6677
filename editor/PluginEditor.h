#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace veskPluginSuite
{

class PluginFilter;

/** Base of every plug-in editor of the suite. */
class PluginEditor : public juce::AudioProcessorEditor
{
public:
    explicit PluginEditor(PluginFilter& filter);
    ~PluginEditor() override;
};

} // namespace veskPluginSuite
