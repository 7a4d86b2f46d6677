#include "equaliser/MeteringEnvelope.h"

#include <algorithm>
#include <cmath>

namespace vesk2
{

const juce::NormalisableRange<float> MeteringEnvelope::decibelRange{-60.0f, 0.0f};

namespace
{
// Bounds every magnitude the envelope sees; its start is also the envelope's floor. Built when
// the program loads rather than on the first block, so the audio thread never waits on a
// one-time initialisation.
const juce::NormalisableRange<float> gainRange{juce::Decibels::decibelsToGain(MeteringEnvelope::decibelRange.start),
                                               juce::Decibels::decibelsToGain(MeteringEnvelope::decibelRange.end)};

constexpr float releaseFactor = -0.075f;

double largestMagnitude(const double* const* channels, int numChannels, int start, int numSamples) noexcept
{
    double largest = 0.0;

    for (int channel = 0; channel < numChannels; ++channel)
    {
        const double* samples = channels[channel] + start;

        // std::max keeps the running value when a sample is NaN, so a NaN counts as silence.
        for (int i = 0; i < numSamples; ++i)
            largest = std::max(largest, std::abs(samples[i]));
    }

    return largest;
}
} // namespace

MeteringEnvelope::MeteringEnvelope(double sampleRateToUse, int blockSizeToUse, int numChannelsToUse) noexcept
    : AudioProcessor(sampleRateToUse, blockSizeToUse, numChannelsToUse)
{
}

void MeteringEnvelope::process(juce::AudioBuffer<double>& buffer) noexcept
{
    const int numSamples = buffer.getNumSamples();
    const int numBufferChannels = buffer.hasBeenCleared() ? 0 : buffer.getNumChannels();
    const double* const* channels = buffer.getArrayOfReadPointers();

    // Clamping is monotonic, so the peak of the clamped magnitudes over a stretch is the clamped
    // peak of the stretch.
    for (int start = 0; start < numSamples;)
    {
        const int length = std::min(numSamples - start, samplesPerStep - tickCounter);
        const auto magnitude = static_cast<float>(largestMagnitude(channels, numBufferChannels, start, length));
        peak = std::max(peak, utils::Level{gainRange.snapToLegalValue(magnitude)});

        tickCounter += length;
        start += length;

        if (tickCounter == samplesPerStep)
            step();
    }
}

void MeteringEnvelope::processBypassed(juce::AudioBuffer<double>& buffer) noexcept { process(buffer); }

void MeteringEnvelope::step() noexcept
{
    if (peak >= envelope)
        envelope = peak;
    else
        envelope = utils::Level{
            std::max(envelope.toGain() + (envelope.toGain() - peak.toGain()) * releaseFactor, gainRange.start)};

    publishedDecibels.exchange(envelope.toDecibels(), std::memory_order_relaxed);

    tickCounter = 0;
    peak = utils::Level{0.0f};
}

utils::MeterValue MeteringEnvelope::getLevel() const noexcept
{
    const float decibels = decibelRange.snapToLegalValue(publishedDecibels.load(std::memory_order_relaxed));
    return utils::MeterValue{decibelRange.convertTo0to1(decibels)};
}

} // namespace vesk2
