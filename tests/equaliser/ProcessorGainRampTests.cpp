/*
 * Checks vesk2::applyGainRamp and vesk2::gainRampStepFor on JUCE double buffers. The ramp state is
 * a utils::Level passed by reference, so it carries on from one block to the next. One test feeds
 * the same noise to the ramp and to a per-sample reference ramp, through blocks of varied lengths,
 * and requires identical bits and identical end state. The other tests pin the rate at 36 dB per
 * 200 ms, check that a settled unity gain leaves samples untouched, that a settled silent gain
 * clears them, and that a step of 0 dB jumps straight to the target.
 */
#include "equaliser/GainRamp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{

// The ramp as first written: two logarithms and a power for every sample, then a one-sample
// gain on every channel. The cheaper ramp must give the same bits.
void straightforwardRamp(juce::AudioBuffer<double>& buffer, float& currentGain, float gainRampStep, float target)
{
    // Targets at or below zero, and any target quieter than -128 dB, count as -128 dB, which later
    // maps to a gain of exactly 0.
    const float targetDb = target > 0.0f ? std::max(20.0f * std::log10(target), -128.0f) : -128.0f;

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        // The current level is worked out again from the float gain on every sample, so rounding
        // in the stored gain feeds into the next step just as it would in the ramp under test.
        const float currentDb = currentGain > 0.0f ? std::max(20.0f * std::log10(currentGain), -128.0f) : -128.0f;
        const float stepDb = 20.0f * std::log10(gainRampStep);

        float newDb;
        // If less than one step remains, the ramp lands exactly on the target; otherwise it moves
        // one step of stepDb toward it.
        if (stepDb > std::abs(targetDb - currentDb))
            newDb = targetDb;
        else
            newDb = targetDb > currentDb ? currentDb + stepDb : currentDb - stepDb;

        // The power is taken in double and then rounded to float, and -128 dB becomes a gain of
        // exactly 0.
        currentGain = newDb > -128.0f ? static_cast<float>(std::pow(10.0, newDb * 0.05)) : 0.0f;
        // Applies one sample's gain across every channel before the next gain is worked out.
        buffer.applyGain(i, 1, currentGain);
    }
}

// memcmp compares bit patterns, so a NaN matches an identical NaN and -0.0 differs from +0.0,
// unlike ==. Both buffers must have the same channel and sample counts.
bool sameBits(const juce::AudioBuffer<double>& a, const juce::AudioBuffer<double>& b)
{
    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        if (std::memcmp(a.getReadPointer(channel), b.getReadPointer(channel),
                        sizeof(double) * size_t(a.getNumSamples())) != 0)
            return false;
    return true;
}

TEST(GainRamp, GivesTheSameBitsAsTheStraightforwardRamp)
{
    // Targets in dB; -200 stands for a silent target. Blocks of several lengths, so ramps
    // start, settle and restart inside blocks as well as at their edges.
    const float targetsDb[] = {0.0f, 18.0f, 18.0f, -18.0f, 0.1f, -0.1f, 0.0f, -200.0f, -200.0f, 6.0f, 0.0f};
    // The sizes include 1 and 0, so the ramp also runs on single-sample and empty blocks.
    const int blockSizes[] = {1, 13, 512, 4096, 0, 999};

    for (const double sampleRate : {22050.0, 48000.0, 192000.0})
    {
        for (const int numChannels : {0, 1, 3})
        {
            // The seed mixes the rate and the channel count, so each combination gets its own
            // noise, and that noise is reproducible.
            juce::Random random(juce::int64(sampleRate) + numChannels);
            auto fastGain = utils::Level{1.0f};
            float referenceGain = 1.0f;
            const auto step = vesk2::gainRampStepFor(sampleRate);

            juce::AudioBuffer<double> input(numChannels, 4096);
            juce::AudioBuffer<double> fast(numChannels, 4096);
            juce::AudioBuffer<double> reference(numChannels, 4096);

            int block = 0;
            // Repeated targets (18, 18 and -200, -200) run the ramp after it has already settled.
            for (const float targetDb : targetsDb)
            {
                // -200 dB lies below the floor, so fromDecibels gives a silent target.
                const auto target = utils::Level::fromDecibels(targetDb);

                // Enough blocks for each target to be reached.
                for (int samplesDone = 0; samplesDone < int(sampleRate); ++block)
                {
                    // block keeps counting across targets, so the cycle of lengths shifts from one
                    // target to the next.
                    const int length = blockSizes[size_t(block) % std::size(blockSizes)];
                    for (auto* b : {&input, &fast, &reference})
                        b->setSize(numChannels, length, false, false, true);

                    for (int channel = 0; channel < numChannels; ++channel)
                        for (int i = 0; i < length; ++i)
                            input.setSample(channel, i, random.nextDouble() * 2.0 - 1.0);

                    fast.makeCopyOf(input, true);
                    reference.makeCopyOf(input, true);
                    vesk2::applyGainRamp(fast, fastGain, step, target);
                    // The reference receives the plain float gains of the step and the target.
                    straightforwardRamp(reference, referenceGain, step.toGain(), target.toGain());

                    ASSERT_TRUE(sameBits(fast, reference))
                        << sampleRate << " Hz, " << numChannels << " channels, target " << targetDb << " dB";
                    // The carried state must match as well as the samples, or the next block would
                    // start from a different gain.
                    ASSERT_EQ(fastGain.toGain(), referenceGain) << sampleRate << " Hz";
                    // A zero-length block still counts as one sample, so the loop ends even when
                    // it lands on the empty block.
                    samplesDone += juce::jmax(length, 1);
                }
            }
        }
    }
}

TEST(GainRamp, MovesInEqualDecibelStepsAt36DecibelsPer200Milliseconds)
{
    struct Case
    {
        double sampleRate;
        float fromDb, toDb;
        int expectedSamples;
    };
    // Example: 0 to 18 dB at 44.1 kHz is 18 dB at 36/8820 dB per sample, which takes 4410 samples.
    // A 36 dB swing at 192 kHz takes 0.2 × 192000 = 38400 samples.
    const Case cases[] = {
        {44100.0, 0.0f, 18.0f, 4410}, {44100.0, -18.0f, 18.0f, 8820},   {48000.0, 18.0f, -18.0f, 9600},
        {96000.0, 0.0f, 18.0f, 9600}, {192000.0, -18.0f, 18.0f, 38400},
    };

    for (const auto& c : cases)
    {
        auto currentGain = utils::Level::fromDecibels(c.fromDb);
        const auto target = utils::Level::fromDecibels(c.toDb);

        // The buffer is twice the expected ramp length, so the held tail after arrival is checked
        // as well.
        juce::AudioBuffer<double> ones(1, c.expectedSamples * 2);
        for (int i = 0; i < ones.getNumSamples(); ++i)
            ones.setSample(0, i, 1.0);

        vesk2::applyGainRamp(ones, currentGain, vesk2::gainRampStepFor(c.sampleRate), target);

        const double stepDb = (c.toDb > c.fromDb ? 36.0 : -36.0) / (0.2 * c.sampleRate);
        const auto decibelsAt = [&ones](int i) { return 20.0 * std::log10(ones.getSample(0, i)); };

        // arrival is the first sample whose value equals the target gain exactly.
        int arrival = 0;
        while (ones.getSample(0, arrival) != double(target.toGain()))
            ++arrival;

        // The tolerance is one sample per thousand, plus one; for example ±39 for 38400.
        EXPECT_NEAR(arrival + 1, c.expectedSamples, c.expectedSamples / 1000 + 1) << c.sampleRate << " Hz";
        // The first output sample has already moved one step away from fromDb.
        EXPECT_NEAR(decibelsAt(0), c.fromDb + stepDb, 1.0e-5) << c.sampleRate << " Hz";
        for (int i = 1; i < arrival; ++i)
            ASSERT_NEAR(decibelsAt(i) - decibelsAt(i - 1), stepDb, 1.0e-5) << c.sampleRate << " Hz, sample " << i;
        for (int i = arrival; i < ones.getNumSamples(); ++i)
            ASSERT_EQ(ones.getSample(0, i), double(target.toGain())) << c.sampleRate << " Hz, sample " << i;
        EXPECT_EQ(currentGain, target);
    }
}

TEST(GainRamp, SettledUnityLeavesSamplesUntouchedAndSilenceClearsThem)
{
    juce::AudioBuffer<double> block(2, 64);
    for (int i = 0; i < 64; ++i)
    {
        // Channel 0 holds values whose bits would change under any scaling other than exactly 1.
        // Channel 1 holds NaN, which a multiply by zero would leave as NaN, so the all-zero check
        // later shows that samples are cleared rather than scaled.
        block.setSample(0, i, std::nextafter(0.25, 1.0) * i);
        block.setSample(1, i, std::numeric_limits<double>::quiet_NaN());
    }
    const juce::AudioBuffer<double> original(block);

    auto unity = utils::Level{1.0f};
    // sameBits is used here because == would never find NaN equal to the original.
    vesk2::applyGainRamp(block, unity, vesk2::gainRampStepFor(44100.0), utils::Level{1.0f});
    EXPECT_TRUE(sameBits(block, original));

    // A gain that has ramped all the way down to silence clears, even a NaN.
    auto silent = utils::Level{0.0f};
    vesk2::applyGainRamp(block, silent, vesk2::gainRampStepFor(44100.0), utils::Level{0.0f});
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ(block.getSample(channel, i), 0.0);
}

TEST(GainRamp, AStepOfNoDecibelsLandsOnTheTargetAtOnce)
{
    // Only a rate far beyond any host's makes the step level 1.0 in single precision.
    EXPECT_EQ(vesk2::gainRampStepFor(1.0e12).toGain(), 1.0f);

    // At a rate of 1e12 the step is 0 dB. Within a block of only four samples, the state must
    // still reach the +6 dB target.
    auto currentGain = utils::Level{1.0f};
    juce::AudioBuffer<double> block(1, 4);
    block.clear();
    vesk2::applyGainRamp(block, currentGain, vesk2::gainRampStepFor(1.0e12), utils::Level::fromDecibels(6.0f));
    EXPECT_EQ(currentGain, utils::Level::fromDecibels(6.0f));
}

} // namespace
