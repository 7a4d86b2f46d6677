/*
 * Helpers shared by the equaliser processor tests. Equaliser owns a plug-in filter from
 * createFilter, lets a test write parameters in their real units, and builds MainProcessor objects
 * over that same parameter state. The free functions make repeatable test signals, push a signal
 * through a processor block by block, and compare single channels bit for bit.
 */
#pragma once

#include "equaliser/CreatePluginFilter.h"
#include "equaliser/MainProcessor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace vesk2::test
{

/** An equaliser filter whose parameters a test sets by ID and real value, and processors built
    over its parameter state. */
struct Equaliser
{
    std::unique_ptr<veskPluginSuite::PluginFilter> filter = createFilter();

    juce::RangedAudioParameter& parameter(const juce::String& id)
    {
        // Looks the parameter up in the filter's own state, so reads and writes here act on the
        // state every processor from makeProcessor is built over.
        auto* p = filter->getParameterStates().getParameter(id);
        // The ID is streamed into the failure message so a mistyped parameter name shows up in the
        // test output.
        EXPECT_NE(p, nullptr) << id;
        return *p;
    }

    void set(const juce::String& id, float value)
    {
        auto& p = parameter(id);
        // The host-facing value is normalised, so the real value is first mapped through the
        // parameter's own range.
        p.setValueNotifyingHost(p.convertTo0to1(value));
    }

    void set(const std::map<juce::String, float>& values)
    {
        // Parameters are set in the map's key order.
        for (const auto& [id, value] : values)
            set(id, value);
    }

    std::unique_ptr<MainProcessor> makeProcessor(double sampleRate = 44100.0, int numChannels = 2)
    {
        // Block size 512 is passed here; every block the tests hand to run() is at most that long
        // (1, 64, 100, 128, 256, 300 or 512).
        return std::make_unique<MainProcessor>(filter->getParameterStates(), sampleRate, 512, numChannels);
    }
};

using Signal = juce::AudioBuffer<double>;

inline Signal noise(int numChannels, int numSamples, int seed)
{
    // A seeded juce::Random gives the same sequence each time, so two calls with one seed give
    // identical signals, with samples in [-0.5, 0.5).
    juce::Random random(seed);
    Signal signal(numChannels, numSamples);
    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            signal.setSample(channel, i, random.nextDouble() - 0.5);
    return signal;
}

inline Signal constant(int numChannels, int numSamples, double value)
{
    Signal signal(numChannels, numSamples);
    for (int channel = 0; channel < numChannels; ++channel)
        juce::FloatVectorOperations::fill(signal.getWritePointer(channel), value, numSamples);
    return signal;
}

/** Runs the signal through the processor in blocks of the given size and returns the output. */
inline Signal run(veskPluginSuite::AudioProcessor& processor, const Signal& input, int blockSize, bool bypassed = false)
{
    // Starting from a copy of the input gives the output the right shape; every sample is
    // overwritten below.
    Signal output(input);
    Signal block(input.getNumChannels(), blockSize);

    for (int start = 0; start < input.getNumSamples(); start += blockSize)
    {
        const int length = juce::jmin(blockSize, input.getNumSamples() - start);
        // Keeps the allocation and only changes the length, so the final short block works: 600
        // samples in blocks of 64 are nine full blocks and then one of 24.
        block.setSize(input.getNumChannels(), length, false, false, true);
        for (int channel = 0; channel < input.getNumChannels(); ++channel)
            block.copyFrom(channel, 0, input, channel, start, length);

        if (bypassed)
            processor.processBypassed(block);
        else
            processor.process(block);

        for (int channel = 0; channel < input.getNumChannels(); ++channel)
            output.copyFrom(channel, start, block, channel, 0, length);
    }

    return output;
}

inline bool sameBits(const Signal& a, int channelA, const Signal& b, int channelB)
{
    // memcmp compares bit patterns, which is stricter than ==: -0.0 and 0.0 differ, and a NaN
    // matches an identical NaN.
    return a.getNumSamples() == b.getNumSamples() && std::memcmp(a.getReadPointer(channelA), b.getReadPointer(channelB),
                                                                 sizeof(double) * size_t(a.getNumSamples())) == 0;
}

// Gives a one-channel copy, so a mono processor can be fed a single channel of a wider signal.
inline Signal channelOf(const Signal& signal, int channel)
{
    Signal result(1, signal.getNumSamples());
    result.copyFrom(0, 0, signal, channel, 0, signal.getNumSamples());
    return result;
}

} // namespace vesk2::test
