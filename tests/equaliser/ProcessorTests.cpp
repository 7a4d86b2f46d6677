/*
 * Tests MainProcessor as the equaliser builds it. Each test configures an Equaliser through its
 * parameters, creates processors with makeProcessor, and feeds them seeded noise or constants
 * through run. Their output is then compared bit for bit with a reference: a hand-built filter
 * chain, a second processor, or the input itself. Together the tests cover the silent start, band
 * order, per-channel filter state, the output-gain ramp and its bypass behaviour, and parameter
 * changes after construction. They also cover the level meter, concurrent automation, and the
 * factory path through the plug-in filter.
 */
#include "tests/equaliser/ProcessorTestSupport.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace
{

using namespace vesk2::test;

// Every filter setting away from its default, and every band audible.
const std::map<juce::String, float> busySettings{
    {"hiPassFreq", 80.0f}, {"lowShelfFreq", 90.0f},  {"lowShelfGain", 6.0f}, {"lowMidFreq", 400.0f},
    {"lowMidGain", 8.0f},  {"lowMidQ", 1.5f},        {"hiMidFreq", 3000.0f}, {"hiMidGain", -6.0f},
    {"hiMidQ", 3.0f},      {"hiShelfFreq", 8000.0f}, {"hiShelfGain", 4.0f},  {"lowPassFreq", 12000.0f},
};

// Tries every combination of two rates, default or busy settings, one to three channels and three
// block sizes, which makes 36 cases. Blocks of 1 and 300 show that the silent stretch is counted
// in samples and not in blocks.
TEST(MainProcessor, FiltersAreSilentForTheFirst257SamplesAndTheThirdChannelIsNotFiltered)
{
    for (const double sampleRate : {44100.0, 96000.0})
        for (const auto& settings : {std::map<juce::String, float>{}, busySettings})
            for (const int numChannels : {1, 2, 3})
                for (const int blockSize : {1, 64, 300})
                {
                    // SCOPED_TRACE adds this combination to any failure reported inside the
                    // iteration.
                    SCOPED_TRACE(testing::Message() << sampleRate << " Hz, " << settings.size() << " settings, "
                                                    << numChannels << " channels, blocks of " << blockSize);
                    Equaliser equaliser;
                    equaliser.set(settings);
                    auto processor = equaliser.makeProcessor(sampleRate, numChannels);

                    // 600 samples put the first audible sample, 257, well inside the signal; with
                    // blocks of 300 it falls in the first block.
                    const auto input = noise(numChannels, 600, 7);
                    const auto output = run(*processor, input, blockSize);

                    // Only the first two channels are checked here; jmin keeps the loop to channel
                    // 0 for a mono processor.
                    for (int channel = 0; channel < juce::jmin(numChannels, 2); ++channel)
                    {
                        // ASSERT ends the whole test at the first non-silent sample instead of
                        // reporting hundreds of failures.
                        for (int i = 0; i < 257; ++i)
                            ASSERT_EQ(output.getSample(channel, i), 0.0) << "channel " << channel << ", sample " << i;
                        // Checks that the silence ends exactly at sample 257 and not later.
                        EXPECT_NE(output.getSample(channel, 257), 0.0) << "channel " << channel;
                    }

                    if (numChannels == 3)
                    {
                        // Bit equality requires the third channel to be untouched, not merely
                        // close to the input.
                        EXPECT_TRUE(sameBits(output, 2, input, 2)) << "the third channel passes at 0 dB";
                    }
                }
}

TEST(MainProcessor, RunsTheBandsInItsChainOrderWithTheirSettings)
{
    // The same bands built by hand, rate first and then the settings, and run high-pass, low
    // mid, high mid, high shelf, low shelf, low-pass. Any other order rounds differently.
    for (const double sampleRate : {44100.0, 48000.0})
    {
        Equaliser equaliser;
        equaliser.set(busySettings);
        // Reads the value back from the parameter, so the hand-built bands get what the parameter
        // actually stored after its range was applied, not the literal from busySettings.
        const auto value = [&equaliser](const char* id)
        { return double(dynamic_cast<juce::AudioParameterFloat&>(equaliser.parameter(id)).get()); };

        vesk2::CHighpass highPass;
        vesk2::CParametric lowMid, highMid;
        vesk2::CHighShelf highShelf;
        vesk2::CLowShelf lowShelf;
        vesk2::CLowpass lowPass;
        for (vesk2::CFilter* band :
             std::initializer_list<vesk2::CFilter*>{&highPass, &lowShelf, &lowMid, &highMid, &highShelf, &lowPass})
            band->SetSampleRate(sampleRate);
        highPass.SetFreq(value("hiPassFreq"));
        lowShelf.SetFreq(value("lowShelfFreq"));
        lowShelf.SetGain(value("lowShelfGain"));
        lowMid.SetFreq(value("lowMidFreq"));
        lowMid.SetGain(value("lowMidGain"));
        lowMid.SetQ(value("lowMidQ"));
        highMid.SetFreq(value("hiMidFreq"));
        highMid.SetGain(value("hiMidGain"));
        highMid.SetQ(value("hiMidQ"));
        highShelf.SetFreq(value("hiShelfFreq"));
        highShelf.SetGain(value("hiShelfGain"));
        lowPass.SetFreq(value("lowPassFreq"));

        const auto input = noise(1, 20000, 23);
        auto expected = input;
        // 20000 samples in blocks of 512 are 39 full blocks and a final 32. Each band filters the
        // whole block in place before the next band runs, mirroring per-block processing.
        for (int start = 0; start < 20000; start += 512)
        {
            const long length = juce::jmin(512, 20000 - start);
            for (vesk2::CFilter* band :
                 std::initializer_list<vesk2::CFilter*>{&highPass, &lowMid, &highMid, &highShelf, &lowShelf, &lowPass})
                band->ProcessAudio(expected.getWritePointer(0, start), length);
        }

        auto processor = equaliser.makeProcessor(sampleRate, 1);
        // The processor runs in the same 512-sample blocks, so only the chain order and settings
        // can make the results differ.
        EXPECT_TRUE(sameBits(run(*processor, input, 512), 0, expected, 0)) << sampleRate << " Hz";
    }
}

// Each of the first two channels of a three-channel processor must match a fresh mono processor
// fed that channel alone. Shared or crossed filter state between channels would break this
// equality.
TEST(MainProcessor, EachOfTheFirstTwoChannelsHasItsOwnFilters)
{
    // Builds a new Equaliser on each call, so the two mono references share no filter state.
    const auto processMono = [](const vesk2::test::Signal& channel)
    {
        Equaliser equaliser;
        equaliser.set(busySettings);
        auto processor = equaliser.makeProcessor(44100.0, 1);
        return run(*processor, channel, 512);
    };

    const auto input = noise(3, 20000, 11);
    Equaliser equaliser;
    equaliser.set(busySettings);
    auto processor = equaliser.makeProcessor(44100.0, 3);
    const auto output = run(*processor, input, 512);

    EXPECT_TRUE(sameBits(output, 0, processMono(channelOf(input, 0)), 0));
    EXPECT_TRUE(sameBits(output, 1, processMono(channelOf(input, 1)), 0));
    EXPECT_TRUE(sameBits(output, 2, input, 2));
}

TEST(MainProcessor, OutputGainRampsTo18DecibelsInAbout4410SamplesOnEveryChannel)
{
    // The third channel carries ones, so it shows the output gain itself; the first carries
    // noise, filtered the same in both equalisers.
    Equaliser boosted, reference;
    auto processor = boosted.makeProcessor(44100.0, 3);
    auto referenceProcessor = reference.makeProcessor(44100.0, 3);

    // Both processors first run through the same 20000 samples, so any difference afterwards comes
    // only from the gain change.
    auto warmUp = constant(3, 20000, 1.0);
    warmUp.copyFrom(0, 0, noise(1, 20000, 3), 0, 0, 20000);
    run(*processor, warmUp, 512);
    run(*referenceProcessor, warmUp, 512);

    // The gain is changed only on the boosted equaliser, after its processor exists, so it must
    // reach that processor through the shared parameter state.
    boosted.set("gain", 18.0f);

    auto input = constant(3, 8000, 1.0);
    input.copyFrom(0, 0, noise(1, 8000, 5), 0, 0, 8000);
    const auto output = run(*processor, input, 512);
    const auto unboosted = run(*referenceProcessor, input, 512);

    // The exact linear gain for 18 dB as utils::Level computes it (about 7.94); the ramp must land
    // on this very double.
    const double target = double(utils::Level::fromDecibels(18.0f).toGain());
    int arrival = 0;
    // Finds the first sample on the gain channel that reaches the target; arrival + 1 is the ramp
    // length in samples, and 4410 is 0.1 s at 44.1 kHz.
    while (output.getSample(2, arrival) != target)
        ++arrival;
    EXPECT_NEAR(arrival + 1, 4410, 2);

    for (int i = 0; i < output.getNumSamples(); ++i)
    {
        const double gain = output.getSample(2, i);
        if (i > 0 && i < arrival)
        {
            // Each ramp step must be a constant 36 / (0.2 × 44100) ≈ 0.00408 dB, that is 180 dB
            // per second, so 18 dB takes 0.1 s or 4410 samples. A constant step in dB makes the
            // linear gain grow geometrically.
            ASSERT_NEAR(20.0 * std::log10(gain / output.getSample(2, i - 1)), 36.0 / (0.2 * 44100.0), 1.0e-5)
                << "sample " << i;
        }
        // The filtered noise must be exactly the unboosted result times the gain shown on channel
        // 2, so the gain is one final multiply shared by every channel.
        ASSERT_EQ(output.getSample(0, i), unboosted.getSample(0, i) * gain) << "sample " << i;
    }

    // Bypassed blocks ramp back down to 0 dB at the same rate, and pass the input otherwise.
    const auto bypassed = run(*processor, constant(3, 8000, 1.0), 512, true);
    // Counts the samples until the gain channel is back to exactly 1.0, again expected to take
    // about 4410.
    int back = 0;
    while (bypassed.getSample(2, back) != 1.0)
        ++back;
    EXPECT_NEAR(back + 1, 4410, 2);
    // The bypassed input is all ones on every channel, so channel 0 matching channel 2 shows that
    // channel 0 gets the same ramp and no filtering.
    for (int i = 0; i < bypassed.getNumSamples(); ++i)
        ASSERT_EQ(bypassed.getSample(0, i), bypassed.getSample(2, i)) << "sample " << i;
}

TEST(MainProcessor, BypassedBlocksFreezeTheFilters)
{
    // Bypass in the middle of the glide-in: afterwards the filters carry on exactly where they
    // stopped, as if the bypassed stretch had never been there.
    for (const int bypassAt : {1000, 257 * 4})
    {
        Equaliser bypassedOnce, neverBypassed;
        bypassedOnce.set(busySettings);
        neverBypassed.set(busySettings);
        auto processor = bypassedOnce.makeProcessor();
        auto referenceProcessor = neverBypassed.makeProcessor();

        // Bypass starts at sample 1000, or at 1028 when the 100-sample blocks end mid-block. The
        // 777 bypassed samples are six blocks of 128 and one of 9.
        const auto before = noise(2, bypassAt, 1);
        const auto during = noise(2, 777, 2);
        const auto after = noise(2, 12000, 3);

        run(*processor, before, 100);
        run(*referenceProcessor, before, 100);

        const auto bypassedOutput = run(*processor, during, 128, true);
        // While bypassed at 0 dB output gain, both channels pass the input unchanged to the bit.
        EXPECT_TRUE(sameBits(bypassedOutput, 0, during, 0) && sameBits(bypassedOutput, 1, during, 1));

        // The reference never saw the bypassed stretch, so matching it shows that the filter state
        // did not advance during bypass.
        const auto resumed = run(*processor, after, 100);
        const auto expected = run(*referenceProcessor, after, 100);
        EXPECT_TRUE(sameBits(resumed, 0, expected, 0)) << "bypass at " << bypassAt;
        EXPECT_TRUE(sameBits(resumed, 1, expected, 1)) << "bypass at " << bypassAt;
    }
}

TEST(MainProcessor, AParameterChangeReachesBothFiltersOfItsOwnBandOnly)
{
    // A change heard by the processor must act exactly as the same value read at construction;
    // one that went to the wrong band, or to one channel only, would sound different.
    const std::pair<const char*, float> changes[] = {
        {"hiPassFreq", 150.0f}, {"lowShelfFreq", 60.0f},  {"lowShelfGain", -10.0f}, {"lowMidFreq", 200.0f},
        {"lowMidGain", -12.0f}, {"lowMidQ", 0.8f},        {"hiMidFreq", 2000.0f},   {"hiMidGain", 12.0f},
        {"hiMidQ", 3.9f},       {"hiShelfFreq", 5000.0f}, {"hiShelfGain", -8.0f},   {"lowPassFreq", 6000.0f},
    };

    const auto input = noise(2, 30000, 17);

    Equaliser unchanged;
    unchanged.set(busySettings);
    auto unchangedProcessor = unchanged.makeProcessor();
    const auto unchangedOutput = run(*unchangedProcessor, input, 512);

    // Each change gets its own pair of equalisers, so one change cannot leak into the next
    // comparison.
    for (const auto& [id, value] : changes)
    {
        Equaliser atConstruction, heard;
        atConstruction.set(busySettings);
        atConstruction.set(id, value);
        heard.set(busySettings);

        // The expected processor is built after the change and reads it at construction. The
        // tested processor is built before the change and must pick it up while it exists.
        auto expectedProcessor = atConstruction.makeProcessor();
        auto processor = heard.makeProcessor();
        heard.set(id, value);

        const auto expected = run(*expectedProcessor, input, 512);
        const auto output = run(*processor, input, 512);

        EXPECT_TRUE(sameBits(output, 0, expected, 0) && sameBits(output, 1, expected, 1)) << id;
        // Guards against a change that makes no audible difference, which would let the first
        // check pass trivially.
        EXPECT_FALSE(sameBits(output, 0, unchangedOutput, 0)) << id << " made no difference";
    }
}

TEST(MainProcessor, MetersTheOutputLevel)
{
    Equaliser equaliser;
    auto processor = equaliser.makeProcessor(44100.0, 2);
    // Before any block has been processed, the meter reads exactly zero.
    EXPECT_EQ(processor->getOutputLevel(), 0.0f);

    // A 1 kHz sine at -30 dB passes the default settings unchanged and reads half scale.
    vesk2::test::Signal sine(2, 44100);
    for (int i = 0; i < sine.getNumSamples(); ++i)
        for (int channel = 0; channel < 2; ++channel)
            sine.setSample(channel, i,
                           std::pow(10.0, -1.5) *
                               std::sin(2.0 * juce::MathConstants<double>::pi * 1000.0 * i / 44100.0));

    run(*processor, sine, 512);
    EXPECT_NEAR(processor->getOutputLevel(), 0.5f, 0.002f);

    // A constant 3.0, about +9.5 dB, over 1025 samples (two full blocks and one sample) must read
    // exactly 1.0 on the meter.
    run(*processor, constant(2, 1025, 3.0), 512);
    EXPECT_EQ(processor->getOutputLevel(), 1.0f);
}

TEST(MainProcessor, ParameterChangesFromAnotherThreadWhileAudioRuns)
{
    // Automation sets parameters on its own thread while blocks run and the meter is read
    // elsewhere; nothing may tear or stall (run under ThreadSanitizer too).
    Equaliser equaliser;
    auto processor = equaliser.makeProcessor(48000.0, 2);
    auto& parameters = equaliser.filter->getParameters();

    std::atomic<bool> running{true};
    std::atomic<bool> allFinite{true};

    std::thread audio(
        [&]
        {
            const auto input = noise(2, 256, 1);
            auto block = input;
            // The audio thread loops until running is cleared. Every seventh block, starting with
            // the first, is bypassed, so bypass changes mix with the parameter changes.
            for (int i = 0; running.load(); ++i)
            {
                // Restores fresh input before each block without reallocating, since the previous
                // block was processed in place.
                block.makeCopyOf(input, true);
                if (i % 7 == 0)
                    processor->processBypassed(block);
                else
                    processor->process(block);
                for (int channel = 0; channel < 2; ++channel)
                    for (int sample = 0; sample < 256; ++sample)
                        if (!std::isfinite(block.getSample(channel, sample)))
                            allFinite = false;
            }
        });

    std::thread automation(
        [&]
        {
            juce::Random random(9);
            for (int change = 0; change < 20000; ++change)
                parameters[random.nextInt(parameters.size())]->setValueNotifyingHost(random.nextFloat());
        });

    float meter = 0.0f;
    // The main thread reads the meter 2000 times while the other two threads run.
    for (int read = 0; read < 2000; ++read)
        meter = juce::jmax(meter, processor->getOutputLevel().get());

    // Automation is joined before running is cleared, so the audio thread keeps processing until
    // every change has been made.
    automation.join();
    running = false;
    audio.join();

    EXPECT_TRUE(allFinite.load());
    EXPECT_GE(meter, 0.0f);
}

TEST(MainProcessor, TheFactoryBuildsOneForTheFiltersRateBlockSizeAndChannels)
{
    auto filter = vesk2::createFilter();
    // Sets the rate and block size details and also calls prepareToPlay, which is what creates the
    // processor checked below.
    filter->setRateAndBufferSizeDetails(96000.0, 256);
    filter->prepareToPlay(96000.0, 256);

    // The dynamic_cast checks that the factory built a MainProcessor and not some other processor
    // type.
    auto* processor = dynamic_cast<vesk2::MainProcessor*>(filter->getMainProcessor());
    ASSERT_NE(processor, nullptr);
    EXPECT_EQ(processor->getSampleRate(), 96000.0);
    EXPECT_EQ(processor->getBlockSize(), 256);
    EXPECT_EQ(processor->getNumChannels(), 2);

    juce::AudioBuffer<float> block(2, 256);
    block.clear();
    // Only channel 0 gets 0.5; all 256 samples lie within the 257 silent ones, so its magnitude
    // must be zero.
    for (int i = 0; i < 256; ++i)
        block.setSample(0, i, 0.5f);
    juce::MidiBuffer midi;
    filter->processBlock(block, midi);
    EXPECT_EQ(block.getMagnitude(0, 0, 256), 0.0f) << "a new processor starts silent";

    filter->releaseResources();
    // Releasing resources drops the processor, so nothing stays around until the next
    // prepareToPlay.
    EXPECT_EQ(filter->getMainProcessor(), nullptr);
}

} // namespace
