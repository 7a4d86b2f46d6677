/*
 * A minimal juce::AudioProcessor whose only job is to own an AudioProcessorValueTreeState built
 * from the compressor's parameter layout. Every processing, program, editor and state override is
 * empty or returns a fixed value. Tests create the host, then call set to move parameters.
 */
#pragma once

#include "compressor/ParameterLayout.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace vesk3::test
{

/** The smallest juce::AudioProcessor that can own the compressor's parameter state. */
class ParameterHost : public juce::AudioProcessor
{
public:
    // The state is tied to this processor with no undo manager, and its parameters come from
    // buildParameterLayout.
    ParameterHost() : state(*this, nullptr, "Parameters", vesk3::buildParameterLayout()) {}

    const juce::String getName() const override { return "host"; }
    void prepareToPlay(double, int) override {}
    void releaseResources() override {}
    void processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}
    void getStateInformation(juce::MemoryBlock&) override {}
    void setStateInformation(const void*, int) override {}

    void set(const juce::String& id, float value)
    {
        auto* parameter = state.getParameter(id);
        // The value is given in the parameter's own units. convertTo0to1 maps it onto the
        // normalised range before the change reaches the host and listeners. The id is expected to
        // name a parameter from the layout.
        parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
    }

    juce::AudioProcessorValueTreeState state;
};

} // namespace vesk3::test
