// The equaliser's processing as a host hears it: start-up silence, output gain ramp, bypass
// ramp and automation from another thread while audio runs.

#include "tests/host/TestHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using namespace vesk::testing;

namespace
{

juce::AudioProcessorParameter* parameterWithId(juce::AudioPluginInstance& instance, const char* id)
{
    for (auto* parameter : pluginParameters(instance))
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*>(parameter))
            if (hosted->getParameterID() == juce::String(hostParameterId(id)))
                return parameter;

    ADD_FAILURE() << "no parameter " << id;
    return nullptr;
}

std::unique_ptr<juce::AudioPluginInstance> activeEqualiser(double sampleRate, int blockSize, int numChannels,
                                                           bool doublePrecision)
{
    auto instance = loadPlugin(equaliserBundle(), sampleRate, blockSize);
    if (instance == nullptr)
        return nullptr;

    const auto channels = juce::AudioChannelSet::canonicalChannelSet(numChannels);
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(channels);
    layout.outputBuses.add(channels);
    EXPECT_TRUE(instance->setBusesLayout(layout));

    instance->setProcessingPrecision(doublePrecision ? juce::AudioProcessor::doublePrecision
                                                     : juce::AudioProcessor::singlePrecision);
    instance->prepareToPlay(sampleRate, blockSize);
    return instance;
}

template<typename Sample>
void fillWithNoise(juce::AudioBuffer<Sample>& buffer, juce::Random& random)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample(channel, i, Sample(random.nextDouble() - 0.5));
}

/** Runs noise through the instance in blocks and returns the output, one channel after the other. */
template<typename Sample>
juce::AudioBuffer<Sample> runNoise(juce::AudioPluginInstance& instance, int numChannels, int numSamples, int blockSize,
                                   int seed)
{
    juce::Random random(seed);
    juce::AudioBuffer<Sample> output(numChannels, numSamples);
    juce::AudioBuffer<Sample> block(numChannels, blockSize);

    for (int start = 0; start < numSamples; start += blockSize)
    {
        const int length = juce::jmin(blockSize, numSamples - start);
        block.setSize(numChannels, length, false, false, true);
        fillWithNoise(block, random);
        processBlock(instance, block);
        for (int channel = 0; channel < numChannels; ++channel)
            output.copyFrom(channel, start, block, channel, 0, length);
    }

    return output;
}

TEST(HostEqualiserProcessing, EveryActivationStartsWith257SilentSamples)
{
    for (const bool doublePrecision : {false, true})
        for (const int numChannels : {1, 2})
        {
            SCOPED_TRACE(testing::Message()
                         << (doublePrecision ? "64-bit, " : "32-bit, ") << numChannels << " channels");
            auto instance = activeEqualiser(44100.0, 100, numChannels, doublePrecision);
            ASSERT_NE(instance, nullptr);

            // Each activation builds a new processor, which fades in afresh, at the new rate too.
            for (const double sampleRate : {44100.0, 96000.0})
            {
                const auto check = [&](const auto& output)
                {
                    for (int channel = 0; channel < numChannels; ++channel)
                    {
                        for (int i = 0; i < 257; ++i)
                            ASSERT_EQ(output.getSample(channel, i), 0)
                                << sampleRate << " Hz, channel " << channel << ", sample " << i;
                        EXPECT_NE(output.getSample(channel, 257), 0) << sampleRate << " Hz, channel " << channel;
                    }
                };

                if (doublePrecision)
                    check(runNoise<double>(*instance, numChannels, 1000, 100, numChannels));
                else
                    check(runNoise<float>(*instance, numChannels, 1000, 100, numChannels));

                instance->releaseResources();
                instance->prepareToPlay(96000.0, 100);
            }
        }
}

TEST(HostEqualiserProcessing, GainAutomationRampsTo18DecibelsAndBypassRampsBack)
{
    constexpr int blockSize = 441;
    auto boosted = activeEqualiser(44100.0, blockSize, 2, true);
    auto reference = activeEqualiser(44100.0, blockSize, 2, true);
    ASSERT_TRUE(boosted != nullptr && reference != nullptr);

    // Let both glide their bands in, then move only the boosted one's gain to +18 dB.
    runNoise<double>(*boosted, 2, 44100, blockSize, 1);
    runNoise<double>(*reference, 2, 44100, blockSize, 1);
    auto* gain = parameterWithId(*boosted, "gain");
    ASSERT_NE(gain, nullptr);
    setParameter(*gain, 1.0f);

    const auto output = runNoise<double>(*boosted, 2, 8820, blockSize, 2);
    const auto unboosted = runNoise<double>(*reference, 2, 8820, blockSize, 2);

    // Both filter the same noise the same way, so their ratio is the output gain.
    const auto gainDbAt = [&](int i) { return 20.0 * std::log10(output.getSample(0, i) / unboosted.getSample(0, i)); };
    const double stepDb = 36.0 / (0.2 * 44100.0);

    int arrival = 0;
    while (std::abs(gainDbAt(arrival) - 18.0) > 1.0e-4)
        ++arrival;
    EXPECT_NEAR(arrival + 1, 4410, 2);
    EXPECT_NEAR(gainDbAt(0), stepDb, 1.0e-5);
    for (int i = 1; i < arrival; ++i)
        ASSERT_NEAR(gainDbAt(i) - gainDbAt(i - 1), stepDb, 1.0e-5) << "sample " << i;
    for (int i = arrival; i < output.getNumSamples(); ++i)
        for (int channel = 0; channel < 2; ++channel)
            ASSERT_NEAR(output.getSample(channel, i) / unboosted.getSample(channel, i), std::pow(10.0, 0.9), 1.0e-6)
                << "channel " << channel << ", sample " << i;

    // Bypassed, the plug-in passes its input with the gain ramping back to 0 dB.
    setParameter(*boosted->getBypassParameter(), 1.0f);
    juce::AudioBuffer<double> ones(2, blockSize);
    std::vector<double> bypassedGain;
    for (int block = 0; block < 12; ++block)
    {
        for (int channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::fill(ones.getWritePointer(channel), 1.0, blockSize);
        processBlock(*boosted, ones);
        for (int i = 0; i < blockSize; ++i)
        {
            ASSERT_EQ(ones.getSample(1, i), ones.getSample(0, i));
            bypassedGain.push_back(20.0 * std::log10(ones.getSample(0, i)));
        }
    }

    size_t back = 0;
    while (bypassedGain[back] != 0.0)
        ++back;
    EXPECT_NEAR(double(back + 1), 4410.0, 2.0);
    for (size_t i = 1; i < back; ++i)
        ASSERT_NEAR(bypassedGain[i] - bypassedGain[i - 1], -stepDb, 1.0e-5) << "sample " << i;
}

TEST(HostEqualiserProcessing, AutomationFromAnotherThreadWhileAudioRuns)
{
    auto instance = activeEqualiser(48000.0, 256, 2, false);
    ASSERT_NE(instance, nullptr);
    const auto parameters = pluginParameters(*instance);
    auto* bypass = instance->getBypassParameter();

    std::atomic<bool> running{true};
    std::atomic<int> blocksProcessed{0};

    std::thread audio(
        [&]
        {
            juce::Random random(3);
            juce::AudioBuffer<float> block(2, 256);
            while (running.load())
            {
                fillWithNoise(block, random);
                processBlock(*instance, block);
                for (int channel = 0; channel < 2; ++channel)
                    for (int i = 0; i < 256; ++i)
                        ASSERT_TRUE(std::isfinite(block.getSample(channel, i)));
                ++blocksProcessed;
            }
        });

    std::thread automation(
        [&]
        {
            juce::Random random(4);
            for (int change = 0; change < 3000; ++change)
            {
                auto* parameter = parameters[size_t(random.nextInt(int(parameters.size())))];
                setParameter(*parameter, random.nextFloat());
                if (change % 500 == 0)
                    setParameter(*bypass, change % 1000 == 0 ? 1.0f : 0.0f);
            }
        });

    // The message thread forwards the same changes to the plug-in's controller meanwhile.
    automation.join();
    pumpMessages(200);
    running = false;
    audio.join();

    EXPECT_GT(blocksProcessed.load(), 0);
    instance->releaseResources();
}

} // namespace
