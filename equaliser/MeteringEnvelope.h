#pragma once

#include "equaliser/Level.h"
#include "shell/AudioProcessor.h"
#include "shell/Bounded.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

namespace vesk2
{

/** Follows the peak of the output on the audio thread and publishes a slowly falling envelope
    of it, in decibels, for the meter on the message thread. */
class MeteringEnvelope : public veskPluginSuite::AudioProcessor
{
public:
    /** The meter's display range in dB. */
    static const juce::NormalisableRange<float> decibelRange;

    /** Samples per envelope step, whatever the block boundaries. */
    static constexpr int samplesPerStep = 1025;

    MeteringEnvelope(double sampleRate, int blockSize, int numChannels) noexcept;

    void process(juce::AudioBuffer<double>& buffer) noexcept override;
    void processBypassed(juce::AudioBuffer<double>& buffer) noexcept override;

    /** The last published envelope mapped from -60..0 dB onto 0..1. */
    utils::MeterValue getLevel() const noexcept;

private:
    void step() noexcept;

    int tickCounter = 0;
    utils::Level peak{0.0f};
    utils::Level envelope{0.0f};
    std::atomic<float> publishedDecibels{-1000.0f};
};

} // namespace vesk2
