/*
 * Checks vesk2::MeteringEnvelope, which takes the peak magnitude over all channels and shows it as
 * a level from 0 to 1 across -60 to 0 dB. The reading moves in steps of 1025 samples, however the
 * audio is split into blocks. The attack is immediate, and the release falls over later steps.
 * runInBlocks feeds a signal through the envelope block by block and records a reading after each
 * block, so block-based runs can be compared against a run one sample at a time.
 */
#include "equaliser/MeteringEnvelope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{

using Signal = std::vector<std::vector<double>>; // [channel][sample]

// Returns an all-zero signal with numChannels channels of numSamples samples each.
Signal silence(int numChannels, int numSamples)
{
    return Signal(size_t(numChannels), std::vector<double>(size_t(numSamples)));
}

/** Runs the signal through the envelope in blocks and records the meter after every sample
    count listed in `readAt` that falls on a block end. */
struct Run
{
    // The meter reading taken after each block.
    std::vector<float> levelAfterBlock;
    // The total number of samples fed in at the end of each block. Subtracting one gives the index
    // of the matching reading in a one-sample-per-block run.
    std::vector<int> samplesAfterBlock;
};

// The signal must have at least one channel; the length of channel 0 is used for every channel.
Run runInBlocks(vesk2::MeteringEnvelope& envelope, const Signal& signal, int blockSize)
{
    Run run;
    const int numChannels = int(signal.size());
    const int numSamples = int(signal[0].size());
    juce::AudioBuffer<double> buffer(numChannels, blockSize);

    for (int start = 0; start < numSamples; start += blockSize)
    {
        const int length = std::min(blockSize, numSamples - start);
        // The last block may be shorter than blockSize. setSize keeps the existing allocation.
        buffer.setSize(numChannels, length, false, false, true);
        for (int channel = 0; channel < numChannels; ++channel)
            buffer.copyFrom(channel, 0, signal[size_t(channel)].data() + start, length);

        envelope.process(buffer);
        run.levelAfterBlock.push_back(envelope.getLevel());
        run.samplesAfterBlock.push_back(start + length);
    }

    return run;
}

// Uses 44.1 kHz and blocks of 512. For a 1025-sample signal the blocks are 512, 512 and 1, so the
// returned reading comes after the 1025th sample, once the first step has completed.
float levelAfter(const Signal& signal)
{
    vesk2::MeteringEnvelope envelope(44100.0, 512, int(signal.size()));
    return runInBlocks(envelope, signal, 512).levelAfterBlock.back();
}

TEST(MeteringEnvelope, StepsWithThe1025thSampleWhateverTheBlocks)
{
    // Full scale only on the last sample of the first stretch, then silence: a step one sample
    // early would miss it, and every later step releases a little.
    auto signal = silence(2, 1025 * 6 + 300);
    // Index 1024 is the 1025th sample. It is placed on channel 1 and made negative, so that
    // channel coverage and magnitude are both tested.
    signal[1][1024] = -1.0;

    // Blocks of one sample give a reading after every sample.
    vesk2::MeteringEnvelope reference(44100.0, 1, 2);
    const auto bySample = runInBlocks(reference, signal, 1);

    // Index i is the reading after i + 1 samples. The level is still 0 after 1024 samples and
    // jumps to 1 after 1025. It holds through 2049 samples and drops at the second step, after
    // 2050, then drops again at the third step, after 3075.
    EXPECT_EQ(bySample.levelAfterBlock[1022], 0.0f);
    EXPECT_EQ(bySample.levelAfterBlock[1023], 0.0f);
    EXPECT_EQ(bySample.levelAfterBlock[1024], 1.0f);
    EXPECT_EQ(bySample.levelAfterBlock[2048], 1.0f);
    EXPECT_LT(bySample.levelAfterBlock[2049], 1.0f);
    EXPECT_LT(bySample.levelAfterBlock[3074], bySample.levelAfterBlock[2049]);

    // The sizes sit just below, at and just above the step length of 1025, plus sizes well away
    // from it.
    for (const int blockSize : {7, 64, 512, 1024, 1025, 1026, 4096})
    {
        vesk2::MeteringEnvelope envelope(44100.0, blockSize, 2);
        const auto run = runInBlocks(envelope, signal, blockSize);

        for (size_t block = 0; block < run.levelAfterBlock.size(); ++block)
            ASSERT_EQ(run.levelAfterBlock[block], bySample.levelAfterBlock[size_t(run.samplesAfterBlock[block] - 1)])
                << "block size " << blockSize << ", after " << run.samplesAfterBlock[block] << " samples";
    }
}

TEST(MeteringEnvelope, ReadsPeaksOnTheMinus60To0DecibelScale)
{
    struct Case
    {
        const char* what;
        double amplitude;
        float level;
    };
    // The level is (dB + 60) / 60, so -30 dB reads 0.5 and -6.0206 dB reads about 0.89966.
    // Magnitudes above full scale, including infinity, read 1. 1e-5 is -100 dB, below the floor,
    // so it reads 0.
    const Case cases[] = {
        {"silence", 0.0, 0.0f},
        {"-30 dB", std::pow(10.0, -1.5), 0.5f},
        {"-6 dB", 0.5, 0.89966f},
        {"full scale", 1.0, 1.0f},
        {"above full scale", 4.0, 1.0f},
        {"negative full scale", -1.0, 1.0f},
        {"below the -60 dB floor", 1.0e-5, 0.0f},
        {"infinity", std::numeric_limits<double>::infinity(), 1.0f},
    };

    for (const auto& c : cases)
    {
        auto signal = silence(1, 1025);
        // The peak sits in the middle of the single 1025-sample step.
        signal[0][517] = c.amplitude;
        EXPECT_NEAR(levelAfter(signal), c.level, 1.0e-5f) << c.what;
    }
}

TEST(MeteringEnvelope, EveryChannelCountsAndNaNCountsAsSilence)
{
    auto thirdChannel = silence(3, 1025);
    // Only the third channel carries signal, yet it drives the meter to full scale.
    thirdChannel[2][3] = 1.0;
    EXPECT_EQ(levelAfter(thirdChannel), 1.0f);

    auto withNaN = silence(2, 1025);
    // The NaN on channel 0 is ignored, so the -30 dB peak on channel 1 alone gives 0.5.
    withNaN[0][10] = std::numeric_limits<double>::quiet_NaN();
    withNaN[1][10] = std::pow(10.0, -1.5);
    EXPECT_NEAR(levelAfter(withNaN), 0.5f, 1.0e-5f);

    auto onlyNaN = silence(1, 1025);
    onlyNaN[0][0] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(levelAfter(onlyNaN), 0.0f);
}

TEST(MeteringEnvelope, ReleasesTowardTheFloorAfterTheSignalStops)
{
    // With blocks of 1025, each process call is exactly one step.
    vesk2::MeteringEnvelope envelope(44100.0, 1025, 1);
    juce::AudioBuffer<double> stretch(1, 1025);

    stretch.clear();
    stretch.setSample(0, 0, 1.0);
    envelope.process(stretch);
    ASSERT_EQ(envelope.getLevel(), 1.0f);

    // Inverts the scale: level × 60 - 60 gives decibels.
    const auto decibelsShown = [&envelope] { return envelope.getLevel() * 60.0f - 60.0f; };

    // Release figures: about -20 dB after 30 steps, -40 dB after 61 and -50 dB after 79.
    int steps = 0;
    float previous = decibelsShown();
    // Every step must fall strictly below the one before, and the level must be near the stated
    // figure at 30, 61 and 79 steps.
    for (const auto& [stepCount, decibels] : {std::pair{30, -20.0f}, {61, -40.0f}, {79, -50.0f}})
    {
        for (; steps < stepCount; ++steps)
        {
            stretch.clear(); // a buffer marked clear reads as silence
            envelope.process(stretch);
            ASSERT_LT(decibelsShown(), previous);
            previous = decibelsShown();
        }
        EXPECT_NEAR(decibelsShown(), decibels, 0.5f) << "after " << stepCount << " steps";
    }

    // 400 more silent steps bring the level to within 1e-6 of the floor.
    for (int step = 0; step < 400; ++step)
        envelope.process(stretch);
    EXPECT_NEAR(envelope.getLevel(), 0.0f, 1.0e-6f);
}

TEST(MeteringEnvelope, AttacksAtOnceAndBypassedBlocksMeterTheSame)
{
    vesk2::MeteringEnvelope envelope(44100.0, 1025, 1);
    juce::AudioBuffer<double> stretch(1, 1025);
    stretch.clear();

    // A silent step reads exactly 0, which the attack below starts from.
    envelope.process(stretch);
    EXPECT_EQ(envelope.getLevel(), 0.0f);

    // A -6 dB peak on the last sample of the step goes through processBypassed and reads the same
    // 0.89966 that process gives, reached in a single step.
    stretch.setSample(0, 1024, 0.5);
    envelope.processBypassed(stretch);
    EXPECT_NEAR(envelope.getLevel(), 0.89966f, 1.0e-5f);
}

} // namespace
