// The compressor's processor: parameter bindings, the stereo work buffer, blocks of any length,
// bypass, meter values and automation from another thread.

#include "compressor/CreatePluginFilter.h"
#include "compressor/MainProcessor.h"
#include "compressor/ParameterLayout.h"
#include "tests/MinimalProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <random>
#include <thread>

namespace
{
using vesk::testing::ParameterHost;

// Sample rate for every processor and every reference compressor in these tests.
constexpr double rate = 48000.0;

/** Bursts of noise at changing levels, so that ramps, attack, release and meters all move. */
juce::AudioBuffer<double> testSignal(int numChannels, int numSamples, unsigned seed = 1)
{
    juce::AudioBuffer<double> buffer{numChannels, numSamples};
    // Seeded, so the same arguments always give the same buffer. Values are drawn sample by sample
    // across channels, so a 1-channel and a 2-channel signal with the same seed hold different
    // noise.
    std::mt19937 random{seed};
    std::uniform_real_distribution<double> unit{-1.0, 1.0};
    for (int i = 0; i < numSamples; ++i)
    {
        // The level changes every 3000 samples in the cycle 0.9, 0.05, 0.4: samples 0 to 2999 are
        // at 0.9, 3000 to 5999 at 0.05, 6000 to 8999 at 0.4, and the cycle repeats from 9000.
        const double level = (i / 3000) % 3 == 0 ? 0.9 : ((i / 3000) % 3 == 1 ? 0.05 : 0.4);
        for (int c = 0; c < numChannels; ++c)
            buffer.setSample(c, i, level * unit(random));
    }
    return buffer;
}

/** Runs the signal through the processor in host blocks of the given length. */
void processInBlocks(vesk3::MainProcessor& processor, juce::AudioBuffer<double>& signal, int blockLength)
{
    for (int start = 0; start < signal.getNumSamples(); start += blockLength)
    {
        const int length = std::min(blockLength, signal.getNumSamples() - start);
        // This buffer refers to the signal's own memory from start for length samples, so process
        // writes its output straight into signal. The last block may be shorter: 20000 samples in
        // blocks of 512 end with 32.
        juce::AudioBuffer<double> block{signal.getArrayOfWritePointers(), signal.getNumChannels(), start, length};
        processor.process(block);
    }
}

// Compares only the first numChannels channels, over the length of a, for exact equality. A fatal
// assertion here returns from this helper only, so the calling test goes on after a failure.
void expectEqualBuffers(const juce::AudioBuffer<double>& a, const juce::AudioBuffer<double>& b, int numChannels)
{
    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < a.getNumSamples(); ++i)
            ASSERT_EQ(a.getSample(c, i), b.getSample(c, i)) << "channel " << c << " sample " << i;
}
} // namespace

//==============================================================================
TEST(CompressorProcessor, MeterValuesBeforeTheFirstBlockAndUntilTheFirstTick)
{
    ParameterHost host{vesk3::buildParameterLayout()};
    // Built from the host's parameter state, with the sample rate, the announced block size and
    // the channel count.
    vesk3::MainProcessor processor{host.state, rate, 512, 2};

    // Before any audio: silence on the level meter and no gain reduction.
    EXPECT_EQ(processor.getOutputLevel().get(), 0.0f);
    // A gain reduction of 1.0 reads as no reduction, and an output level of 0.0 as silence.
    EXPECT_EQ(processor.getGainReduction().get(), 1.0f);

    juce::AudioBuffer<double> loud{2, 1023};
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill(loud.getWritePointer(c), 1.0, 1023);
    // After 1023 samples both meter values are still at their initial readings: they must change
    // only once 1024 samples have been processed.
    processor.process(loud);
    EXPECT_EQ(processor.getOutputLevel().get(), 0.0f);
    EXPECT_EQ(processor.getGainReduction().get(), 1.0f);

    // The 1024th sample ticks: the input is metered at 0 dBFS and compression has begun.
    juce::AudioBuffer<double> one{2, 1};
    one.setSample(0, 0, 1.0);
    one.setSample(1, 0, 1.0);
    processor.process(one);
    EXPECT_EQ(processor.getOutputLevel().get(), 1.0f);
    // Compression has begun but is not yet at the end stop, so the reading lies strictly between 0
    // and 0.9.
    EXPECT_LT(processor.getGainReduction().get(), 0.9f);
    EXPECT_GT(processor.getGainReduction().get(), 0.0f);
}

TEST(CompressorProcessor, MeterValuesAreClampedToTheMeterRange)
{
    ParameterHost host{vesk3::buildParameterLayout()};
    // Threshold -50 dB and ratio 50 push the reduction past the meter's range.
    host.set("threshold", -50.0f);
    host.set("ratio", 50.0f);
    vesk3::MainProcessor processor{host.state, rate, 512, 2};

    // About -46 dB of reduction reads as the meter's end stop.
    auto loud = juce::AudioBuffer<double>{2, 48000};
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill(loud.getWritePointer(c), 1.0, 48000);
    processInBlocks(processor, loud, 512);
    // Clamped to 0.0, the bottom of the 0..1 range.
    EXPECT_EQ(processor.getGainReduction().get(), 0.0f);

    // Long silence sends the envelope to its floor of -80 dBFS, below the level meter's scale.
    auto silence = juce::AudioBuffer<double>{2, 48000 * 4};
    silence.clear();
    processInBlocks(processor, silence, 512);
    EXPECT_EQ(processor.getOutputLevel().get(), 0.0f);
}

TEST(CompressorProcessor, ParametersReachTheCompressorConverted)
{
    // Each parameter, moved away from its default, must give exactly what a compressor set up by
    // hand with the converted value gives.
    struct Case
    {
        const char* id;
        // In the parameter's own units (dB, seconds or percent), as host.set takes it.
        float value;
        std::function<void(vesk3::CComp&, float)> configure; // given the parameter's value after snapping
    };
    const Case cases[] = {
        {"inputGain", 7.5f, [](vesk3::CComp& c, float v) { c.SetInGain(v); }},
        {"ratio", 12.0f, [](vesk3::CComp& c, float v) { c.SetRatio(v); }},
        {"threshold", -32.5f, [](vesk3::CComp& c, float v) { c.SetThreshold(v); }},
        {"autoRelease", 0.0f, [](vesk3::CComp& c, float) { c.SetAuto(false); }},
        {"attack", 0.8f, [](vesk3::CComp& c, float v) { c.SetAttack(v); }},
        {"release", 3.0f, [](vesk3::CComp& c, float v) { c.SetRelease(v); }},
        {"ioMetering", 1.0f, [](vesk3::CComp& c, float) { c.SetInOut(true); }},
        {"makeUpGain", 12.0f, [](vesk3::CComp& c, float v) { c.SetMakeUp(v); }},
        {"blend", 40.0f, [](vesk3::CComp& c, float v) { c.SetBlend(v / 100.0f); }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        // Setting the value before construction checks that the constructor reads the state;
        // setting it afterwards checks the listener path.
        for (const bool beforeConstruction : {true, false})
        {
            ParameterHost host{vesk3::buildParameterLayout()};
            if (beforeConstruction)
                host.set(c.id, c.value);
            vesk3::MainProcessor processor{host.state, rate, 512, 2};
            if (!beforeConstruction)
                host.set(c.id, c.value); // through the listener

            // These settings must equal the layout's defaults for every parameter, because the
            // processor leaves all but the one under test at their defaults. A default changed in
            // the layout needs the same change here.
            vesk3::CComp reference;
            reference.SetSampleRate(rate);
            reference.SetInGain(0.0);
            reference.SetRatio(1.5);
            reference.SetThreshold(-10.0);
            reference.SetAuto(true);
            reference.SetAttack(0.5);
            reference.SetRelease(1.0);
            reference.SetInOut(false);
            reference.SetMakeUp(0.0);
            reference.SetBlend(1.0);
            auto* parameter = host.state.getParameter(c.id);
            // The value is read back from the state and converted, so the reference gets whatever
            // the parameter snapped c.value to, not the raw number.
            c.configure(reference, parameter->convertFrom0to1(parameter->getValue()));

            auto signal = testSignal(2, 20000);
            auto expected = signal;
            processInBlocks(processor, signal, 512);

            // The reference is fed the same 512-sample pieces as the processor, in place, through
            // two channel pointers at each piece's offset.
            for (int start = 0; start < expected.getNumSamples(); start += 512)
            {
                double* channels[] = {expected.getWritePointer(0, start), expected.getWritePointer(1, start)};
                reference.ProcessAudio(channels, nullptr, std::min(512, expected.getNumSamples() - start));
            }

            expectEqualBuffers(signal, expected, 2);
            // The meters are compared with the reference's GUI values clamped to 0..1.
            EXPECT_EQ(processor.getOutputLevel().get(),
                      juce::jlimit(0.0f, 1.0f, static_cast<float>(reference.GetGainValueForGUI())));
            EXPECT_EQ(processor.getGainReduction().get(),
                      juce::jlimit(0.0f, 1.0f, static_cast<float>(reference.GetGainReductionValueForGUI())));
        }
    }
}

TEST(CompressorProcessor, BlendParameterEndsGiveDryAndFullyCompressed)
{
    struct Case
    {
        float blend;
        double expectedGain;
    };
    // Blend 0 keeps the dry 1.0; blend 100 gives the steady gain of the defaults.
    const Case cases[] = {{0.0f, 1.0}, {100.0f, 0.4865}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.blend);
        ParameterHost host{vesk3::buildParameterLayout()};
        host.set("blend", c.blend);
        vesk3::MainProcessor processor{host.state, rate, 512, 2};

        juce::AudioBuffer<double> block{2, 512};
        // 200 blocks are 102400 samples, a little over 2 s at 48 kHz, before the last sample is
        // read.
        for (int round = 0; round < 200; ++round)
        {
            for (int ch = 0; ch < 2; ++ch)
                juce::FloatVectorOperations::fill(block.getWritePointer(ch), 1.0, 512);
            processor.process(block);
        }
        EXPECT_NEAR(block.getSample(0, 511), c.expectedGain, 5e-4);
        // Identical input on both channels must give identical output.
        EXPECT_EQ(block.getSample(0, 511), block.getSample(1, 511));
    }
}

//==============================================================================
TEST(CompressorProcessor, MonoBlockIsCompressedAsTwoIdenticalChannels)
{
    ParameterHost host{vesk3::buildParameterLayout()};
    // Both processors share one parameter state and differ only in channel count.
    vesk3::MainProcessor mono{host.state, rate, 256, 1};
    vesk3::MainProcessor stereo{host.state, rate, 256, 2};

    auto monoSignal = testSignal(1, 12000);
    juce::AudioBuffer<double> stereoSignal{2, 12000};
    // Both stereo channels carry the mono signal, because testSignal(2, ...) would draw different
    // noise.
    stereoSignal.copyFrom(0, 0, monoSignal, 0, 0, 12000);
    stereoSignal.copyFrom(1, 0, monoSignal, 0, 0, 12000);

    processInBlocks(mono, monoSignal, 256);
    processInBlocks(stereo, stereoSignal, 256);

    // Only channel 0 exists in the mono buffer, so only it is compared.
    expectEqualBuffers(monoSignal, stereoSignal, 1);
    EXPECT_EQ(mono.getGainReduction().get(), stereo.getGainReduction().get());
}

TEST(CompressorProcessor, ChannelsBeyondThePairAreLeftAsTheyAre)
{
    ParameterHost host{vesk3::buildParameterLayout()};
    vesk3::MainProcessor processor{host.state, rate, 512, 2};

    // Three channels go into a processor built for two. The third must be untouched bit for bit,
    // while the first two change.
    auto signal = testSignal(3, 512);
    const auto input = signal;
    processor.process(signal);

    EXPECT_NE(signal.getSample(0, 511), input.getSample(0, 511));
    EXPECT_NE(signal.getSample(1, 511), input.getSample(1, 511));
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ(signal.getSample(2, i), input.getSample(2, i));
}

TEST(CompressorProcessor, HostBlocksOfAnyLengthGiveTheSameResult)
{
    // The reference takes the whole signal in one block; the others were built for 64 samples and
    // get blocks shorter than, equal to and longer than that. Longer ones must be compressed in
    // full, in pieces, without writing past the work buffer.
    ParameterHost host{vesk3::buildParameterLayout()};
    host.set("threshold", -30.0f);
    host.set("inputGain", 6.0f);

    // An announced block size of 30000 lets the reference take the whole signal in one call.
    vesk3::MainProcessor reference{host.state, rate, 30000, 2};
    auto expected = testSignal(2, 30000);
    reference.process(expected);

    // Lengths 1 and 17 are shorter than 64, 64 is equal, and 65 up to the whole signal are longer.
    for (const int blockLength : {1, 17, 64, 65, 200, 1000, 4096, 30000})
    {
        SCOPED_TRACE(blockLength);
        vesk3::MainProcessor processor{host.state, rate, 64, 2};
        auto signal = testSignal(2, 30000);

        juce::AudioBuffer<double> empty{2, 0};
        // A zero-length block comes first; any state it disturbed would show in the exact
        // comparison below.
        processor.process(empty);
        processInBlocks(processor, signal, blockLength);

        expectEqualBuffers(signal, expected, 2);
        // The meters must match too, so their timing cannot depend on how the host splits blocks.
        EXPECT_EQ(processor.getOutputLevel().get(), reference.getOutputLevel().get());
        EXPECT_EQ(processor.getGainReduction().get(), reference.getGainReduction().get());
    }
}

TEST(CompressorProcessor, BlockFlaggedClearStillAdvancesTheCompressor)
{
    ParameterHost host{vesk3::buildParameterLayout()};
    host.set("makeUpGain", 10.0f);
    vesk3::MainProcessor cleared{host.state, rate, 512, 2};
    vesk3::MainProcessor zeros{host.state, rate, 512, 2};

    auto warmUp = testSignal(2, 512);
    // Both processors warm up on the same signal, so they reach the silent block in the same
    // state.
    auto warmUpCopy = warmUp;
    cleared.process(warmUp);
    zeros.process(warmUpCopy);

    juce::AudioBuffer<double> clearBlock{2, 300};
    clearBlock.clear();
    // clear() sets the buffer's cleared flag, while FloatVectorOperations::clear below writes
    // zeros without setting it, so the two blocks differ only in that flag.
    ASSERT_TRUE(clearBlock.hasBeenCleared());
    cleared.process(clearBlock);
    // The flag is off after processing, so the processor wrote into the block rather than skipping
    // it, and the output is still silent.
    EXPECT_FALSE(clearBlock.hasBeenCleared());
    EXPECT_EQ(clearBlock.getMagnitude(0, 300), 0.0);

    juce::AudioBuffer<double> zeroBlock{2, 300};
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::clear(zeroBlock.getWritePointer(c), 300);
    zeros.process(zeroBlock);

    // Both saw 300 silent samples: ramps, release and meters moved alike.
    auto next = testSignal(2, 4000, 9);
    auto nextCopy = next;
    processInBlocks(cleared, next, 512);
    processInBlocks(zeros, nextCopy, 512);
    // Any state the processor failed to advance on the flagged block would make these outputs
    // differ.
    expectEqualBuffers(next, nextCopy, 2);
}

TEST(CompressorProcessor, BypassPassesAudioAndFreezesTheCompressor)
{
    ParameterHost host{vesk3::buildParameterLayout()};
    host.set("inputGain", 12.0f);
    vesk3::MainProcessor bypassed{host.state, rate, 256, 2};
    vesk3::MainProcessor reference{host.state, rate, 256, 2};

    auto first = testSignal(2, 3000);
    auto firstCopy = first;
    processInBlocks(bypassed, first, 256);
    processInBlocks(reference, firstCopy, 256);
    // The output level must be above 0 before bypass, so the 0 read during bypass is a real
    // change.
    ASSERT_GT(bypassed.getOutputLevel().get(), 0.0f);

    // Lengths equal to, shorter than and longer than the announced 256.
    for (const int length : {256, 100, 700})
    {
        auto block = testSignal(2, length, 4);
        const auto input = block;
        bypassed.processBypassed(block);
        expectEqualBuffers(block, input, 2);
        EXPECT_EQ(bypassed.getOutputLevel().get(), 0.0f);
        EXPECT_EQ(bypassed.getGainReduction().get(), 1.0f);
    }

    auto after = testSignal(2, 6000, 5);
    auto afterCopy = after;
    // The reference never saw the bypassed blocks, so equal outputs here mean bypass left the
    // compressor's state exactly as it was.
    processInBlocks(bypassed, after, 256);
    processInBlocks(reference, afterCopy, 256);
    expectEqualBuffers(after, afterCopy, 2);
    EXPECT_EQ(bypassed.getGainReduction().get(), reference.getGainReduction().get());
}

//==============================================================================
TEST(CompressorProcessor, AutomationFromAnotherThreadWhileAudioRuns)
{
    ParameterHost host{vesk3::buildParameterLayout()};
    vesk3::MainProcessor processor{host.state, rate, 512, 2};

    std::atomic<bool> done{false};
    // Sets each parameter in turn through setValueNotifyingHost, with values from (i * 37) % 101 /
    // 100, until done is set.
    std::thread automation{
        [&]
        {
            const char* ids[] = {"inputGain", "ratio",      "threshold",  "autoRelease", "attack",
                                 "release",   "ioMetering", "makeUpGain", "blend"};
            for (int i = 0; !done.load(); ++i)
                for (const auto* id : ids)
                    host.state.getParameter(id)->setValueNotifyingHost(static_cast<float>((i * 37) % 101) / 100.0f);
        }};
    // Reads both meter values while blocks are being processed and checks that each stays within
    // 0..1.
    std::thread meters{[&]
                       {
                           while (!done.load())
                           {
                               const float level = processor.getOutputLevel();
                               const float reduction = processor.getGainReduction();
                               EXPECT_TRUE(level >= 0.0f && level <= 1.0f && reduction >= 0.0f && reduction <= 1.0f);
                           }
                       }};

    for (int round = 0; round < 300; ++round)
    {
        auto block = testSignal(2, 512, static_cast<unsigned>(round));
        // Every tenth block goes through processBypassed, so bypass and processing alternate while
        // parameters change.
        if (round % 10 == 0)
            processor.processBypassed(block);
        else
            processor.process(block);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                ASSERT_TRUE(std::isfinite(block.getSample(c, i))) << round;
    }

    // done is set only after the audio loop, so the other threads run for its whole length; both
    // are joined before the processor and host leave scope.
    done = true;
    automation.join();
    meters.join();
}

TEST(CompressorProcessor, FactoryBuildsAProcessorForTheFiltersSettings)
{
    auto filter = vesk3::createFilter();
    // The rate and block size reach the filter before prepareToPlay, and the main processor must
    // exist afterwards and carry both.
    filter->setRateAndBufferSizeDetails(44100.0, 128);
    filter->prepareToPlay(44100.0, 128);

    auto* processor = dynamic_cast<vesk3::MainProcessor*>(filter->getMainProcessor());
    ASSERT_NE(processor, nullptr);
    EXPECT_EQ(processor->getSampleRate(), 44100.0);
    EXPECT_EQ(processor->getBlockSize(), 128);
    EXPECT_EQ(processor->getNumChannels(), 2);

    // A host block longer than announced, through the filter's single-precision path.
    juce::AudioBuffer<float> block{2, 1000};
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill(block.getWritePointer(c), 1.0f, 1000);
    juce::MidiBuffer midi;
    filter->processBlock(block, midi);
    // Both channels' last samples below 0.9 show that the end of the long block was compressed
    // too.
    EXPECT_LT(block.getSample(0, 999), 0.9f);
    EXPECT_LT(block.getSample(1, 999), 0.9f);

    filter->releaseResources();
    // releaseResources leaves the filter without a main processor.
    EXPECT_EQ(filter->getMainProcessor(), nullptr);
}
