/*
 * Base for signal processors. Rate, block size and channel count are const, so changing any of
 * them needs a new object, and copying is disabled.
 */
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace veskPluginSuite
{

/** A plug-in's signal processing, built for one rate, block size and channel count. */
class AudioProcessor
{
public:
    AudioProcessor(double sampleRateToUse, int blockSizeToUse, int numChannelsToUse) noexcept
        : sampleRate(sampleRateToUse), blockSize(blockSizeToUse), numChannels(numChannelsToUse)
    {
    }

    virtual ~AudioProcessor() = default;

    // The shell calls exactly one of these per block on the buffer in place, processBypassed while
    // its bypass parameter is on.
    virtual void process(juce::AudioBuffer<double>& buffer) = 0;
    virtual void processBypassed(juce::AudioBuffer<double>& buffer) = 0;

    double getSampleRate() const noexcept { return sampleRate; }
    int getBlockSize() const noexcept { return blockSize; }
    int getNumChannels() const noexcept { return numChannels; }

protected:
    const double sampleRate;
    const int blockSize;
    const int numChannels;

private:
    JUCE_DECLARE_NON_COPYABLE(AudioProcessor)
};

} // namespace veskPluginSuite
