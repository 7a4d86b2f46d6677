/*
 * Declares MainProcessor, which owns one pair of filters per band and keeps pointers to the
 * parameters that drive them. It also holds the output gain and meter state between blocks.
 * Members are initialised in declaration order, which is the order the constructor's list follows.
 * The listener base is private, so outside code cannot call parameterChanged through a
 * MainProcessor.
 */
#pragma once

#include "equaliser/ArrayFilter.h"
#include "equaliser/FilterTypes.h"
#include "equaliser/Level.h"
#include "equaliser/MeteringEnvelope.h"
#include "shell/AudioProcessor.h"
#include "shell/Bounded.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace vesk2
{

/** The equaliser's signal path: six bands in a fixed chain over at most two channels, then an
    output gain that ramps in decibels, then the output meter. */
class MainProcessor : public veskPluginSuite::AudioProcessor, private juce::AudioProcessorValueTreeState::Listener
{
public:
    MainProcessor(juce::AudioProcessorValueTreeState& parameters, double sampleRate, int blockSize, int numChannels);
    ~MainProcessor() override;

    void process(juce::AudioBuffer<double>& buffer) noexcept override;
    void processBypassed(juce::AudioBuffer<double>& buffer) noexcept override;

    utils::MeterValue getOutputLevel() const noexcept;

private:
    void parameterChanged(const juce::String& parameterID, float newValue) override;

    void applyFilters(juce::AudioBuffer<double>& buffer) noexcept;
    void applyGainRamp(juce::AudioBuffer<double>& buffer, utils::Level target) noexcept;
    void bypassFilters() noexcept;
    void enableFilters() noexcept;

    template<typename Filter>
    void setBypassed(ArrayFilter<Filter, 2>& filters, bool shouldBeBypassed) noexcept;

    // Must outlive the processor, since the destructor unregisters the listeners from it.
    juce::AudioProcessorValueTreeState& parameterStates;

    ArrayFilter<CHighpass, 2> highPass;
    juce::AudioParameterFloat* hiPassFreq;
    ArrayFilter<CLowShelf, 2> lowShelf;
    juce::AudioParameterFloat* lowShelfFreq;
    juce::AudioParameterFloat* lowShelfGain;
    ArrayFilter<CParametric, 2> lowMid;
    juce::AudioParameterFloat* lowMidFreq;
    juce::AudioParameterFloat* lowMidGain;
    juce::AudioParameterFloat* lowMidQ;
    ArrayFilter<CParametric, 2> highMid;
    juce::AudioParameterFloat* hiMidFreq;
    juce::AudioParameterFloat* hiMidGain;
    juce::AudioParameterFloat* hiMidQ;
    ArrayFilter<CHighShelf, 2> highShelf;
    juce::AudioParameterFloat* hiShelfFreq;
    juce::AudioParameterFloat* hiShelfGain;
    ArrayFilter<CLowpass, 2> lowPass;
    juce::AudioParameterFloat* lowPassFreq;
    // Read directly each block rather than through a listener.
    juce::AudioParameterFloat* gain;

    // The gain applied to the last sample of the previous block; the ramp continues from here.
    utils::Level currentGain;
    // Worked out once from the construction rate, so it matches only that rate.
    utils::Level gainRampStep;
    MeteringEnvelope meteringEnvelope;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MainProcessor)
};

} // namespace vesk2
