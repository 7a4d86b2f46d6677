/*
 * Declares one factory per equaliser parameter and a function that gathers all of them into a
 * layout. Each factory returns a new, caller-owned float parameter with a fixed identifier, range,
 * default and text format.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vesk2
{

std::unique_ptr<juce::AudioParameterFloat> createHiPassFrequencyParameter();
std::unique_ptr<juce::AudioParameterFloat> createLowShelfFrequencyParameter();
std::unique_ptr<juce::AudioParameterFloat> createLowShelfGainParameter();
std::unique_ptr<juce::AudioParameterFloat> createLowMidFrequencyParameter();
std::unique_ptr<juce::AudioParameterFloat> createLowMidGainParameter();
std::unique_ptr<juce::AudioParameterFloat> createLowMidQParameter();
std::unique_ptr<juce::AudioParameterFloat> createHighMidFrequencyParameter();
std::unique_ptr<juce::AudioParameterFloat> createHighMidGainParameter();
std::unique_ptr<juce::AudioParameterFloat> createHighMidQParameter();
std::unique_ptr<juce::AudioParameterFloat> createHighShelfFrequencyParameter();
std::unique_ptr<juce::AudioParameterFloat> createHighShelfGainParameter();
std::unique_ptr<juce::AudioParameterFloat> createLowPassFrequencyParameter();
std::unique_ptr<juce::AudioParameterFloat> createGainParameter();

// Each call returns a new layout holding all thirteen parameters, in the order the state chunk
// relies on.
juce::AudioProcessorValueTreeState::ParameterLayout buildParameterLayout();

} // namespace vesk2
