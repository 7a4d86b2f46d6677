// The compressor as a host drives it: the built bundle loaded through JUCE's VST3 hosting.

#include "tests/host/TestHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

using namespace vesk::testing;

namespace
{
// Sample rate that runConstant uses to turn seconds into a sample count, whatever rate the
// instance was prepared at. For example, 0.2 s is int(0.2 * 48000) = 9600 samples, which runs as
// 19 blocks of 512.
constexpr double rate = 48000.0;
// Host block length, passed to the plug-in when it is loaded and prepared, and the length of every
// buffer the helpers build.
constexpr int blockSize = 512;

// Finds a parameter by the name the host shows, read with getName(100), so names of up to 100
// characters are compared whole.
juce::AudioProcessorParameter& parameterNamed(juce::AudioPluginInstance& instance, const juce::String& name)
{
    for (auto* parameter : pluginParameters(instance))
        if (parameter->getName(100) == name)
            return *parameter;

    // An unknown name marks the test failed but lets it continue: the bypass parameter is returned
    // so the caller still gets a valid reference to set.
    ADD_FAILURE() << "no parameter " << name;
    return *instance.getBypassParameter();
}

/** Sets a parameter by its displayed value, the way a host's generic editor does. */
void setParameterText(juce::AudioPluginInstance& instance, const juce::String& name, const juce::String& text)
{
    // getValueForText turns displayed text such as "-50" or "off" into the parameter's normalised
    // 0..1 value, so the plug-in's own parsing and ranges decide what is sent.
    auto& parameter = parameterNamed(instance, name);
    setParameter(parameter, parameter.getValueForText(text));
}

std::unique_ptr<juce::AudioPluginInstance> preparedCompressor(bool doublePrecision, int numChannels = 2,
                                                              double sampleRate = rate)
{
    // Null when the bundle cannot be loaded; every caller asserts on that before using the
    // instance.
    auto instance = loadPlugin(compressorBundle(), sampleRate, blockSize);
    if (instance == nullptr)
        return nullptr;

    // One channel gives a mono layout; any other count gives stereo, on both the input and the
    // output bus.
    const auto set = numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(set);
    layout.outputBuses.add(set);
    EXPECT_TRUE(instance->setBusesLayout(layout));

    // Precision is chosen before prepareToPlay, so the instance is prepared for the buffer type
    // the test will pass.
    instance->setProcessingPrecision(doublePrecision ? juce::AudioProcessor::doublePrecision
                                                     : juce::AudioProcessor::singlePrecision);
    instance->prepareToPlay(sampleRate, blockSize);
    return instance;
}

/** Runs a constant level through the plug-in for the given time; returns the last block. */
template<typename Sample>
juce::AudioBuffer<Sample> runConstant(juce::AudioPluginInstance& instance, int numChannels, Sample level,
                                      double seconds)
{
    juce::AudioBuffer<Sample> block{numChannels, blockSize};
    // Whole blocks run until at least the requested time has passed, so the run may overshoot by
    // up to one block: 2 s at 48 kHz is 96000 samples, run as 188 blocks (96256 samples).
    for (int done = 0; done < int(seconds * rate); done += blockSize)
    {
        // Each block is refilled because processing writes the output over it in place.
        for (int c = 0; c < numChannels; ++c)
            juce::FloatVectorOperations::fill(block.getWritePointer(c), level, blockSize);
        processBlock(instance, block);
    }
    return block;
}
} // namespace

TEST(HostCompressor, SteadyStateGainsInBothPrecisions)
{
    // One steady-state check: parameter settings as displayed text, the gain expected for a
    // constant input of 1.0, its tolerance, and how long to run before reading it.
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, const char*>> settings;
        double gain;
        double tolerance;
        double seconds = 2.0;
    };
    const Case cases[] = {
        {"defaults", {}, 0.4865, 5e-4},
        {"50:1", {{"Ratio", "50"}}, 0.3248, 5e-4},
        {"-50 dB", {{"Threshold", "-50"}}, 0.01975, 5e-5},
        {"manual release", {{"AutoRelease", "off"}}, 0.4865, 5e-4},
        {"make-up", {{"MakeUpGain", "6"}}, 0.4865 * std::pow(10.0, 6.0 / 20.0), 1e-3},
        // The input-gain ramp starts at 0 dB, so the compressor first reduces hard and then
        // recovers with its release before it settles at unity.
        {"input gain below the knee", {{"InputGain", "-18"}}, std::pow(10.0, -18.0 / 20.0), 1e-6, 4.0},
        {"blend 0", {{"Blend", "0"}}, 1.0, 0.0},
    };

    // Each case gets a fresh instance in each precision, so no setting or envelope state carries
    // over from one case to the next.
    for (const bool doublePrecision : {true, false})
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.name << (doublePrecision ? ", 64-bit" : ", 32-bit"));
            auto instance = preparedCompressor(doublePrecision);
            ASSERT_NE(instance, nullptr);
            for (const auto& [name, text] : c.settings)
                setParameterText(*instance, name, text);

            // The input is a constant 1.0 in both channels, so the last output sample of the final
            // block is the settled gain itself; the make-up case, for example, expects 0.4865 *
            // 10^(6/20), about 0.971.
            const double gain = doublePrecision
                                    ? runConstant(*instance, 2, 1.0, c.seconds).getSample(0, blockSize - 1)
                                    : runConstant(*instance, 2, 1.0f, c.seconds).getSample(0, blockSize - 1);
            // 32-bit runs allow at least 1e-6, so the blend 0 case, which demands exactly 1.0 in
            // 64-bit, leaves room for float rounding there.
            EXPECT_NEAR(gain, c.gain, doublePrecision ? c.tolerance : std::max(c.tolerance, 1e-6));
            instance->releaseResources();
        }
}

TEST(HostCompressor, EighteenDbInputGainChangeTakes4775Samples)
{
    auto instance = preparedCompressor(true);
    ASSERT_NE(instance, nullptr);

    // Let the blend glide from its start to 100 % first; the level stays far below the knee.
    const double level = 0.001;
    runConstant(*instance, 2, level, 0.5);
    // The change is made only after the blend has settled, so each later output/level ratio traces
    // just the input-gain ramp toward +18 dB.
    setParameterText(*instance, "InputGain", "18");

    juce::AudioBuffer<double> block{2, blockSize};
    std::vector<double> gains;
    // Blocks run until at least 6000 gains are collected, which takes 12 blocks (6144 samples);
    // each gain is the channel 0 output divided by the constant input.
    while (gains.size() < 6000)
    {
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill(block.getWritePointer(c), level, blockSize);
        processBlock(*instance, block);
        for (int i = 0; i < blockSize; ++i)
            gains.push_back(block.getSample(0, i) / level);
    }

    // +18 dB as a linear factor, about 7.943.
    const double target = std::pow(10.0, 18.0 / 20.0);
    // The ramp moves 0.00375 dB per sample, and the very first output sample already carries one
    // step.
    EXPECT_NEAR(gains[0], std::pow(10.0, 0.00375 / 20.0), 1e-9);
    EXPECT_LT(gains[4773], target);
    EXPECT_NEAR(20.0 * std::log10(gains[4773]), 18.0 - 0.0975, 1e-6); // 4774 steps of 0.00375 dB
    // Index 4774 already lands on the target, so the change ends with the 4775th sample; index
    // 5999 shows that it holds there.
    EXPECT_NEAR(gains[4774], target, 1e-12);
    EXPECT_NEAR(gains[5999], target, 1e-12);
}

TEST(HostCompressor, BlendZeroReturnsTheInputSampleForSample)
{
    auto instance = preparedCompressor(true);
    ASSERT_NE(instance, nullptr);
    // Extreme settings that would change the level strongly, so any compressed signal leaking into
    // the blend 0 output would show.
    for (const auto& [name, text] :
         {std::pair{"Blend", "0"}, {"InputGain", "18"}, {"MakeUpGain", "40"}, {"Threshold", "-50"}, {"Ratio", "50"}})
        setParameterText(*instance, name, text);
    runConstant(*instance, 2, 0.5, 0.2); // the blend glides from its start to 0 first

    // A fixed seed gives the same random blocks on every run, with values in [-1, 1).
    juce::Random random{7};
    juce::AudioBuffer<double> block{2, blockSize};
    for (int round = 0; round < 20; ++round)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                block.setSample(c, i, random.nextDouble() * 2.0 - 1.0);
        // The copy is taken before processing, since processBlock overwrites the block in place.
        const auto input = block;
        processBlock(*instance, block);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_EQ(block.getSample(c, i), input.getSample(c, i)) << round << " " << c << " " << i;
    }
}

TEST(HostCompressor, AutoReleaseRecoversAtTheSamePaceAfterShortAndLongBursts)
{
    // A loud burst, then a quiet probe far below the knee whose gain shows the recovering control
    // value. Half of the reduction is still there 0.54 s after a 10 ms burst and 0.51 s after 1 s.
    struct Case
    {
        double burstSeconds;
        double halfRecovery;
    };
    // This differs from the file's rate, but runConstant still counts samples at 48 kHz, so its
    // 0.2 s of silence below is 19 blocks (9728 samples).
    constexpr double sampleRate = 44100.0;
    for (const auto& c : {Case{0.01, 0.54}, Case{1.0, 0.51}})
    {
        SCOPED_TRACE(c.burstSeconds);
        auto instance = preparedCompressor(true, 2, sampleRate);
        ASSERT_NE(instance, nullptr);
        setParameterText(*instance, "Attack", "0");

        const double probe = 0.001;
        runConstant(*instance, 2, 0.0, 0.2);

        // The burst goes in host-sized blocks; its last sample is the probe, which shows the
        // reduction reached.
        const auto burstLength = static_cast<int>(c.burstSeconds * sampleRate);
        double lastGain = 1.0;
        for (int start = 0; start < burstLength; start += blockSize)
        {
            const int length = std::min(blockSize, burstLength - start);
            juce::AudioBuffer<double> burst{2, length};
            for (int ch = 0; ch < 2; ++ch)
                juce::FloatVectorOperations::fill(burst.getWritePointer(ch), 1.0, length);
            // Only the final sample of the final block, and only in channel 0, is replaced by the
            // probe.
            if (start + length == burstLength)
                burst.setSample(0, length - 1, probe);
            processBlock(*instance, burst);
            lastGain = burst.getSample(0, length - 1) / probe;
        }

        // Maps a probe gain onto the scale on which the reduction is halved; the same mapping is
        // applied to the end of the burst and to every recovering sample.
        const auto control = [](double gain) { return (std::log2(gain) - 0.06) / (1.77 * 0.9); };
        const double reductionAtEnd = control(lastGain);
        // Control values are negative while reducing; the burst must leave a reduction below -0.3
        // so that half of it is a clear mark to reach.
        ASSERT_LT(reductionAtEnd, -0.3);

        juce::AudioBuffer<double> block{2, blockSize};
        int samples = 0;
        bool recovered = false;
        // The search is capped at 3 s (132300 samples). Reaching half means rising to at least
        // reductionAtEnd / 2, for example -0.2 for a reduction of -0.4.
        while (!recovered && samples < 3 * sampleRate)
        {
            for (int ch = 0; ch < 2; ++ch)
                juce::FloatVectorOperations::fill(block.getWritePointer(ch), probe, blockSize);
            processBlock(*instance, block);
            // samples is incremented after the recovering sample too, so it ends as that sample's
            // index plus one.
            for (int i = 0; i < blockSize && !recovered; ++i, ++samples)
                recovered = control(block.getSample(0, i) / probe) >= reductionAtEnd / 2.0;
        }

        // Recovery time in seconds, allowed 6 ms either way, about 265 samples at 44.1 kHz.
        EXPECT_NEAR(samples / sampleRate, c.halfRecovery, 0.006);
    }
}

TEST(HostCompressor, NotANumberInOneChannelIsPassedOverByTheDetector)
{
    // One instance gets NaNs in its left channel, the other silence there: the right channel must
    // come out the same, and the next ordinary block must agree on both channels.
    auto hostile = preparedCompressor(true);
    auto reference = preparedCompressor(true);
    // Two separate instances with identical defaults, so any difference on the right channel can
    // only come from the NaNs.
    ASSERT_TRUE(hostile != nullptr && reference != nullptr);

    juce::AudioBuffer<double> dirty{2, blockSize}, clean{2, blockSize};
    for (int round = 0; round < 40; ++round)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            // The sine's phase uses the absolute sample index, so it continues smoothly across
            // blocks.
            const double right = 0.9 * std::sin(0.05 * (round * blockSize + i));
            // Every fifth left sample (i = 0, 5, 10, ...) is NaN in one instance and 0.0 in the
            // other; all other left samples are 0.0 in both.
            dirty.setSample(0, i, i % 5 == 0 ? std::numeric_limits<double>::quiet_NaN() : 0.0);
            clean.setSample(0, i, 0.0);
            dirty.setSample(1, i, right);
            clean.setSample(1, i, right);
        }
        processBlock(*hostile, dirty);
        processBlock(*reference, clean);
        for (int i = 0; i < blockSize; ++i)
            ASSERT_EQ(dirty.getSample(1, i), clean.getSample(1, i)) << round << " " << i;
    }

    // A final block of 0.7 on both channels checks that no NaN stayed in the hostile instance's
    // state: the left outputs must now match as well.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
        {
            dirty.setSample(c, i, 0.7);
            clean.setSample(c, i, 0.7);
        }
    processBlock(*hostile, dirty);
    processBlock(*reference, clean);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_EQ(dirty.getSample(c, i), clean.getSample(c, i)) << c << " " << i;
}

TEST(HostCompressor, MonoInMonoOut)
{
    for (const bool doublePrecision : {true, false})
    {
        SCOPED_TRACE(doublePrecision ? "64-bit" : "32-bit");
        auto instance = preparedCompressor(doublePrecision, 1);
        ASSERT_NE(instance, nullptr);
        // Confirms the host sees a single output channel once the mono layout was accepted.
        EXPECT_EQ(instance->getTotalNumOutputChannels(), 1);

        const double gain = doublePrecision ? runConstant(*instance, 1, 1.0, 2.0).getSample(0, blockSize - 1)
                                            : runConstant(*instance, 1, 1.0f, 2.0).getSample(0, blockSize - 1);
        // Mono must settle at the same gain as the stereo defaults case.
        EXPECT_NEAR(gain, 0.4865, 5e-4);
    }
}

TEST(HostCompressor, HostBypassPassesAudioAndTheCompressorResumes)
{
    auto instance = preparedCompressor(true);
    ASSERT_NE(instance, nullptr);
    // One second of full-scale input comes first, so the compressor is already reducing when
    // bypass begins.
    runConstant(*instance, 2, 1.0, 1.0);

    setParameter(*instance->getBypassParameter(), 1.0f);
    juce::AudioBuffer<double> block{2, blockSize};
    for (int round = 0; round < 20; ++round)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                block.setSample(c, i, std::sin(0.02 * (round * blockSize + i) + c));
        const auto input = block;
        processBlock(*instance, block);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_EQ(block.getSample(c, i), input.getSample(c, i));
    }

    setParameter(*instance->getBypassParameter(), 0.0f);
    // Only 0.1 s (10 blocks) of full-scale input follows the bypass, yet channel 1 must already
    // read the steady gain of the defaults case.
    EXPECT_NEAR(runConstant(*instance, 2, 1.0, 0.1).getSample(1, blockSize - 1), 0.4865, 5e-4);
}

TEST(HostCompressor, AutomationFromTheMessageThreadWhileAudioRuns)
{
    // Single precision, matching the float buffers the audio thread passes.
    auto instance = preparedCompressor(false);
    ASSERT_NE(instance, nullptr);
    const auto parameters = pluginParameters(*instance);

    // Audio on its own thread, as in a host; the test's thread is the message thread, where the
    // edit controller takes the changes at once, while the processor gets them with its blocks.
    std::atomic<bool> audioDone{false};
    std::atomic<bool> allFinite{true};
    // The audio thread processes 400 blocks of a 0.8 sine and records any non-finite output in an
    // atomic, which the test reads only after the join.
    std::thread audio{
        [&]
        {
            juce::AudioBuffer<float> block{2, blockSize};
            for (int round = 0; round < 400; ++round)
            {
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < blockSize; ++i)
                        block.setSample(c, i, static_cast<float>(0.8 * std::sin(0.01 * (round * blockSize + i))));
                processBlock(*instance, block);
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < blockSize; ++i)
                        if (!std::isfinite(block.getSample(c, i)))
                            allFinite = false;
            }
            audioDone = true;
        }};

    // Sweeps every parameter until the audio thread finishes. (i * 37) % 101 / 100 gives values in
    // 0..1, such as 0, 0.37, 0.74 and 0.10 for i = 0..3.
    for (int i = 0; !audioDone.load(); ++i)
        for (auto* parameter : parameters)
            parameter->setValue(static_cast<float>((i * 37) % 101) / 100.0f);

    audio.join();
    EXPECT_TRUE(allFinite.load());
    // Called after the join, so it never overlaps with processing.
    instance->releaseResources();
}
