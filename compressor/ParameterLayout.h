/*
 * Declares nine factories that each return a newly owned host parameter, seven float and two
 * boolean, and buildParameterLayout, which returns the layout that an AudioProcessorValueTreeState
 * is constructed from.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vesk3
{

std::unique_ptr<juce::AudioParameterFloat> createInputGainParameter();
std::unique_ptr<juce::AudioParameterFloat> createThresholdParameter();
std::unique_ptr<juce::AudioParameterFloat> createRatioParameter();
std::unique_ptr<juce::AudioParameterFloat> createAttackParameter();
std::unique_ptr<juce::AudioParameterFloat> createReleaseParameter();
std::unique_ptr<juce::AudioParameterBool> createAutoReleaseParameter();
std::unique_ptr<juce::AudioParameterFloat> createMakeUpGainParameter();
std::unique_ptr<juce::AudioParameterBool> createIoMeteringParameter();
std::unique_ptr<juce::AudioParameterFloat> createBlendParameter();

juce::AudioProcessorValueTreeState::ParameterLayout buildParameterLayout();

} // namespace vesk3
