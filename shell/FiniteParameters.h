#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace veskPluginSuite
{

/** A juce::AudioParameterFloat that refuses a normalised value that is not a number or is
    infinite: the parameter keeps the value it had. A host can send one as automation or through
    its controller, and JUCE would store it, report it back and save it with the project. */
class FiniteParameterFloat : public juce::AudioParameterFloat
{
public:
    using juce::AudioParameterFloat::AudioParameterFloat;

private:
    void setValue(float newValue) override;
};

/** The same for a juce::AudioParameterBool, which would otherwise turn such a value into false. */
class FiniteParameterBool : public juce::AudioParameterBool
{
public:
    using juce::AudioParameterBool::AudioParameterBool;

private:
    void setValue(float newValue) override;
};

} // namespace veskPluginSuite
