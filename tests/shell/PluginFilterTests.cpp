/*
 * Tests PluginFilter, the shell that holds a parameter layout and builds its processor and editor
 * through factory callbacks. The fixture's factories consult makeProcessor and makeEditor on every
 * call, so a test can switch them between making objects and returning null partway through.
 * RecordingProcessor writes each call into a shared Journal and doubles processed audio, which
 * makes processed, bypassed and passed-through blocks easy to tell apart. CountingEditor counts
 * live editors, so the tests can see when probe editors are destroyed. The tests cover bypass
 * dispatch, passthrough without a processor, processor replacement order, single-precision
 * conversion, empty blocks, bus layouts, channel clearing, and the filter's fixed answers to the
 * host.
 */
#include "shell/PluginFilter.h"

#include <gtest/gtest.h>

#include <vector>

using namespace veskPluginSuite;

namespace
{
// Records what the filter asks of its processor.
struct Journal
{
    // "process" or "bypassed" per call, in call order.
    std::vector<juce::String> calls;
    // Channel 0's start pointer for each call, used to tell whether the filter reuses one double
    // work buffer.
    std::vector<const double*> bufferStarts;
    int liveProcessors = 0;
    // The highest live count reached shows whether an old and a new processor ever existed at
    // once.
    int peakLiveProcessors = 0;
};

class RecordingProcessor : public veskPluginSuite::AudioProcessor
{
public:
    RecordingProcessor(Journal& j, double rate, int block, int channels)
        : AudioProcessor(rate, block, channels), journal(j)
    {
        // With one processor alive, building a second makes live 2 and raises the peak to 2.
        journal.peakLiveProcessors = juce::jmax(journal.peakLiveProcessors, ++journal.liveProcessors);
    }
    ~RecordingProcessor() override { --journal.liveProcessors; }

    void process(juce::AudioBuffer<double>& buffer) override
    {
        journal.calls.push_back("process");
        record(buffer);
        // Doubling makes processed audio recognisable: the ramp's last sample on channel 1 goes
        // from 0.002 × length to 0.004 × length.
        buffer.applyGain(2.0);
    }
    void processBypassed(juce::AudioBuffer<double>& buffer) override
    {
        journal.calls.push_back("bypassed");
        // Audio is left untouched, so a bypassed block matches its input.
        record(buffer);
    }

private:
    void record(juce::AudioBuffer<double>& buffer)
    {
        // A buffer with no channels records a null pointer.
        journal.bufferStarts.push_back(buffer.getNumChannels() > 0 ? buffer.getReadPointer(0) : nullptr);
    }

    Journal& journal;
};

class CountingEditor : public PluginEditor
{
public:
    CountingEditor(PluginFilter& f, int& liveCount) : PluginEditor(f), live(liveCount) { ++live; }
    ~CountingEditor() override { --live; }

private:
    // Empty, so the editor's metering timer does nothing in these tests.
    void meteringTimerCallback() override {}

    int& live;
};

juce::AudioProcessorValueTreeState::ParameterLayout twoParameters()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // "b" has a 0.1 interval, so its values snap; "a" is continuous.
    layout.add(std::make_unique<juce::AudioParameterFloat>(juce::ParameterID{"a", 1}, "A",
                                                           juce::NormalisableRange<float>{0.0f, 10.0f}, 1.0f),
               std::make_unique<juce::AudioParameterFloat>(juce::ParameterID{"b", 1}, "B",
                                                           juce::NormalisableRange<float>{-16.0f, 16.0f, 0.1f}, 0.0f));
    return layout;
}

struct FilterFixture : ::testing::Test
{
    Journal journal;
    int liveEditors = 0;
    bool makeProcessor = true;
    bool makeEditor = false;

    // The factories capture this and read the flags at each call, not when the filter is made.
    std::unique_ptr<PluginFilter> makeFilter()
    {
        return std::make_unique<PluginFilter>(
            twoParameters(),
            [this](PluginFilter& f) -> std::unique_ptr<veskPluginSuite::AudioProcessor>
            {
                if (!makeProcessor)
                    return nullptr;
                // The larger of the input and output channel totals; with the default stereo buses
                // that is 2.
                const int channels = juce::jmax(f.getTotalNumInputChannels(), f.getTotalNumOutputChannels());
                return std::make_unique<RecordingProcessor>(journal, f.getSampleRate(), f.getBlockSize(), channels);
            },
            [this](PluginFilter& f) -> std::unique_ptr<PluginEditor>
            { return makeEditor ? std::make_unique<CountingEditor>(f, liveEditors) : nullptr; });
    }

    static void prepare(PluginFilter& filter, double rate, int block)
    {
        // Rate and block size are set first, so getSampleRate and getBlockSize inside the factory
        // already give the new values.
        filter.setRateAndBufferSizeDetails(rate, block);
        filter.prepareToPlay(rate, block);
    }
};

juce::AudioBuffer<float> ramp(int channels, int samples)
{
    juce::AudioBuffer<float> buffer{channels, samples};
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
            buffer.setSample(c, i, 0.001f * static_cast<float>(i + 1) * static_cast<float>(c + 1));
    return buffer;
}
} // namespace

TEST_F(FilterFixture, BypassDispatchFollowsTheHalfwayPoint)
{
    auto filter = makeFilter();
    prepare(*filter, 44100.0, 64);
    auto* bypass = filter->getBypassParameter();

    // From 0.5 upward the block is bypassed; below it, and for NaN, it is processed.
    const std::pair<float, const char*> cases[]{
        {0.5f, "bypassed"},
        {0.4999f, "process"},
        {1.0f, "bypassed"},
        {0.0f, "process"},
        {std::numeric_limits<float>::quiet_NaN(), "process"},
    };

    for (const auto& [value, expected] : cases)
    {
        // setValue writes the bypass directly, without notifying the host.
        bypass->setValue(value);
        juce::AudioBuffer<double> buffer{2, 64};
        juce::MidiBuffer midi;
        filter->processBlock(buffer, midi);
        EXPECT_EQ(journal.calls.back(), expected) << value;
    }
}

TEST_F(FilterFixture, WithoutAProcessorAudioPassesUnchanged)
{
    auto filter = makeFilter();
    EXPECT_EQ(filter->getMainProcessor(), nullptr);

    auto buffer = ramp(2, 32);
    const auto reference = ramp(2, 32);
    juce::MidiBuffer midi;
    // Before any prepare there is no processor and the audio passes through unchanged.
    filter->processBlock(buffer, midi); // before any prepare
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(buffer.getSample(1, i), reference.getSample(1, i));

    prepare(*filter, 44100.0, 32);
    EXPECT_NE(filter->getMainProcessor(), nullptr);
    // releaseResources drops the processor, after which audio again passes through.
    filter->releaseResources();
    EXPECT_EQ(filter->getMainProcessor(), nullptr);
    filter->processBlock(buffer, midi);
    EXPECT_EQ(buffer.getSample(0, 31), reference.getSample(0, 31));

    // A factory that returns null leaves the filter with no processor even after prepare.
    makeProcessor = false;
    prepare(*filter, 44100.0, 32);
    EXPECT_EQ(filter->getMainProcessor(), nullptr);
    filter->processBlock(buffer, midi);
    EXPECT_EQ(buffer.getSample(0, 31), reference.getSample(0, 31));
}

TEST_F(FilterFixture, PreparingTwiceReplacesTheProcessorAfterBuildingTheNewOne)
{
    auto filter = makeFilter();
    prepare(*filter, 44100.0, 512);
    auto* first = filter->getMainProcessor();
    prepare(*filter, 48000.0, 256);

    EXPECT_NE(filter->getMainProcessor(), first);
    // A peak of 2 shows the new processor was built before the old one was destroyed; only one
    // remains afterwards.
    EXPECT_EQ(journal.peakLiveProcessors, 2); // both existed while the second was built
    EXPECT_EQ(journal.liveProcessors, 1);
    EXPECT_EQ(filter->getMainProcessor()->getSampleRate(), 48000.0);
    EXPECT_EQ(filter->getMainProcessor()->getBlockSize(), 256);
    EXPECT_EQ(filter->getMainProcessor()->getNumChannels(), 2);
}

TEST_F(FilterFixture, SinglePrecisionPathConvertsAndKeepsItsWorkBuffer)
{
    auto filter = makeFilter();
    prepare(*filter, 44100.0, 512);
    juce::MidiBuffer midi;

    // Blocks up to the prepared size reuse the allocation made in prepareToPlay.
    for (const int length : {64, 512, 1, 300, 512})
    {
        auto buffer = ramp(2, length);
        filter->processBlock(buffer, midi);
        EXPECT_EQ(buffer.getNumSamples(), length);
        // For example, length 300 expects 2 × 0.002 × 300 = 1.2 on channel 1's last sample.
        EXPECT_FLOAT_EQ(buffer.getSample(1, length - 1), 2.0f * 0.002f * static_cast<float>(length));
    }
    // The same start pointer every time means blocks up to 512 samples caused no reallocation.
    for (const auto* start : journal.bufferStarts)
        EXPECT_EQ(start, journal.bufferStarts.front());

    // A block larger than prepared still works; it has to grow the buffer.
    auto big = ramp(2, 2048);
    filter->processBlock(big, midi);
    // At 2048 samples, four times the prepared size, channel 0's last sample is 2.048 doubled to
    // 4.096.
    EXPECT_FLOAT_EQ(big.getSample(0, 2047), 2.0f * 0.001f * 2048.0f);

    auto mono = ramp(1, 16);
    filter->processBlock(mono, midi);
    // A mono buffer on a stereo-prepared filter is still processed: 0.016 becomes 0.032.
    EXPECT_FLOAT_EQ(mono.getSample(0, 15), 2.0f * 0.016f);
}

TEST_F(FilterFixture, ZeroLengthBlocksAndReleaseWithoutPrepareAreHarmless)
{
    auto filter = makeFilter();
    filter->releaseResources();
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> empty{2, 0};
    filter->processBlock(empty, midi);
    // Preparing with a block size of 0 must also work.
    prepare(*filter, 44100.0, 0);
    filter->processBlock(empty, midi);
    juce::AudioBuffer<double> emptyDouble{2, 0};
    filter->processBlock(emptyDouble, midi);
    // A second release in a row must do nothing.
    filter->releaseResources();
    filter->releaseResources();
}

TEST_F(FilterFixture, AcceptsOnlyEqualMonoOrStereoLayouts)
{
    auto filter = makeFilter();
    using Set = juce::AudioChannelSet;
    const auto layout = [](Set in, Set out)
    {
        juce::AudioProcessor::BusesLayout l;
        l.inputBuses.add(in);
        l.outputBuses.add(out);
        return l;
    };

    EXPECT_TRUE(filter->isBusesLayoutSupported(layout(Set::stereo(), Set::stereo())));
    EXPECT_TRUE(filter->isBusesLayoutSupported(layout(Set::mono(), Set::mono())));
    EXPECT_FALSE(filter->isBusesLayoutSupported(layout(Set::mono(), Set::stereo())));
    EXPECT_FALSE(filter->isBusesLayoutSupported(layout(Set::disabled(), Set::disabled())));
    // A layout with no buses is refused, as is one with disabled buses.
    EXPECT_FALSE(filter->isBusesLayoutSupported(juce::AudioProcessor::BusesLayout{}));
}

TEST_F(FilterFixture, UnusedOutputChannelsAreCleared)
{
    // A layout the suite refuses, but the helper must still work for any processor.
    struct AnyLayoutFilter : PluginFilter
    {
        using PluginFilter::PluginFilter;
        // Accepting every layout lets this filter take the mono-in, stereo-out layout the suite
        // refuses.
        bool isBusesLayoutSupported(const BusesLayout&) const override { return true; }
    };
    AnyLayoutFilter filter{twoParameters(), [](PluginFilter&) { return nullptr; },
                           [](PluginFilter&) { return nullptr; }};

    juce::AudioProcessor::BusesLayout monoToStereo;
    monoToStereo.inputBuses.add(juce::AudioChannelSet::mono());
    monoToStereo.outputBuses.add(juce::AudioChannelSet::stereo());
    ASSERT_TRUE(filter.setBusesLayout(monoToStereo));

    juce::AudioBuffer<double> buffer{2, 8};
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 8; ++i)
            buffer.setSample(c, i, 1.0);

    // Output channels past the input count are zeroed: channel 1 has no input and is cleared,
    // channel 0 is kept.
    clearUnusedChannels(buffer, filter);
    EXPECT_EQ(buffer.getSample(0, 4), 1.0);
    EXPECT_EQ(buffer.getSample(1, 4), 0.0);

    buffer.setSample(1, 3, 1.0);
    juce::MidiBuffer midi;
    // processBlock also clears the unused channel, even when there is no processor.
    filter.processBlock(buffer, midi);
    EXPECT_EQ(buffer.getSample(1, 3), 0.0);
    EXPECT_EQ(buffer.getSample(0, 3), 1.0);
}

TEST_F(FilterFixture, EditorFactoryDrivesHasEditorAndCreateEditor)
{
    auto filter = makeFilter();
    EXPECT_FALSE(filter->hasEditor());
    EXPECT_EQ(filter->createEditor(), nullptr);

    makeEditor = true;
    EXPECT_TRUE(filter->hasEditor());
    // hasEditor builds a probe editor through the factory and discards it straight away.
    EXPECT_EQ(liveEditors, 0); // the probe editor is gone again

    std::unique_ptr<juce::AudioProcessorEditor> editor{filter->createEditor()};
    EXPECT_NE(editor, nullptr);
    EXPECT_EQ(liveEditors, 1);
    // The filter is told about the deletion before the unique_ptr destroys the editor.
    filter->editorBeingDeleted(editor.get());
}

TEST_F(FilterFixture, FixedAnswersToTheHost)
{
    auto filter = makeFilter();
    EXPECT_EQ(filter->getName(), "Vesk Test Plugin");
    EXPECT_TRUE(filter->supportsDoublePrecisionProcessing());
    EXPECT_EQ(filter->getTailLengthSeconds(), 0.0);
    EXPECT_FALSE(filter->acceptsMidi());
    EXPECT_FALSE(filter->producesMidi());
    EXPECT_EQ(filter->getNumPrograms(), 1);
    EXPECT_EQ(filter->getCurrentProgram(), 0);
    // With a single program called "Default", setting the program and renaming it have no effect.
    filter->setCurrentProgram(3);
    filter->changeProgramName(0, "x");
    EXPECT_EQ(filter->getProgramName(0), "Default");

    EXPECT_EQ(filter->getParameters().size(), 2);
    auto* bypass = dynamic_cast<juce::AudioParameterBool*>(filter->getBypassParameter());
    ASSERT_NE(bypass, nullptr);
    // The bypass is a separate AudioParameterBool kept out of getParameters.
    EXPECT_FALSE(filter->getParameters().contains(bypass));
    EXPECT_EQ(bypass->getParameterID(), "bypass");
    EXPECT_EQ(bypass->getName(100), "Bypass");
    EXPECT_FALSE(bypass->get());
    // The parameter state tree's type is "Parameters".
    EXPECT_EQ(filter->getParameterStates().state.getType().toString(), "Parameters");
}
