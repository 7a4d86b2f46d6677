#pragma once

// The least a juce::AudioProcessor can be, for test programs, benchmarks and fixture plug-ins that
// need one only to own parameters or to hand out an editor. JUCE only: fixture plug-ins include it.

#include <juce_audio_processors/juce_audio_processors.h>

namespace vesk::testing
{

/** No audio, MIDI, programs or state; no editor unless a subclass makes one. */
class MinimalProcessor : public juce::AudioProcessor
{
public:
    using juce::AudioProcessor::AudioProcessor;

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
};

/** Owns a plug-in's parameter state, built from its layout, as the plug-in's own processor does. */
class ParameterHost : public MinimalProcessor
{
public:
    explicit ParameterHost(juce::AudioProcessorValueTreeState::ParameterLayout layout)
        : state(*this, nullptr, "Parameters", std::move(layout))
    {
    }

    /** Moves a parameter to a value in its own units, telling its listeners as a host would. */
    void set(juce::StringRef id, float value)
    {
        auto* parameter = state.getParameter(id);
        jassert(parameter != nullptr);
        parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
    }

    juce::AudioProcessorValueTreeState state;
};

} // namespace vesk::testing
