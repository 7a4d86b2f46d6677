// What a host sees of both bundles: identity, parameters, buses, processing and state.

#include "tests/ChunkBytes.h"
#include "tests/host/TestHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

using namespace vesk::testing;

namespace
{
// One plug-in parameter as a host must see it; entries sit in host order, so entry i is checked
// against host parameter i and against chunk slot i.
struct ParameterExpectation
{
    const char* id;
    const char* name;
    // The plain value the chunk stores in this parameter's slot, not the host's normalised 0–1
    // value.
    float defaultValue;
    const char* defaultText;
    const char* label;
};

// One bundle and everything the tests expect of it; `bundle` is a function, so the file is looked
// up only when a test runs.
struct BundleExpectation
{
    const char* product;
    juce::File (*bundle)();
    const char* name;
    // Four characters that become the last four bytes of both class IDs.
    const char* pluginCode;
    const char* subCategories;
    std::vector<ParameterExpectation> parameters;
};

const std::vector<ParameterExpectation> equaliserParameters{
    {"hiPassFreq", "HiPassFreq", 20.0f, "20.0Hz", "Hz"},
    {"lowShelfFreq", "LowShelfFreq", 120.0f, "120.0Hz", "Hz"},
    {"lowShelfGain", "LowShelfGain", 0.0f, "0.0dB", "dB"},
    {"lowMidFreq", "LowMidFreq", 600.0f, "600.0Hz", "Hz"},
    {"lowMidGain", "LowMidGain", 0.0f, "0.0dB", "dB"},
    {"lowMidQ", "LowMidQ", 2.333f, "2.333", ""},
    {"hiMidFreq", "HiMidFreq", 5000.0f, "5000.0Hz", "Hz"},
    {"hiMidGain", "HiMidGain", 0.0f, "0.0dB", "dB"},
    {"hiMidQ", "HiMidQ", 2.333f, "2.333", ""},
    {"hiShelfFreq", "HiShelfFreq", 10000.0f, "10000Hz", "Hz"},
    {"hiShelfGain", "HiShelfGain", 0.0f, "0.0dB", "dB"},
    {"lowPassFreq", "LowPassFreq", 22000.0f, "22000Hz", "Hz"},
    {"gain", "Gain", 0.0f, "0.0dB", "dB"},
};

const std::vector<ParameterExpectation> compressorParameters{
    {"inputGain", "InputGain", 0.0f, "0.0dB", "dB"},
    {"threshold", "Threshold", -10.0f, "-10.0dB", "dB"},
    {"ratio", "Ratio", 1.5f, "1.5:1", ":1"},
    {"attack", "Attack", 0.5f, "0.50s", "s"},
    {"release", "Release", 1.0f, "1.00s", "s"},
    {"autoRelease", "AutoRelease", 1.0f, "on", ""},
    {"makeUpGain", "MakeUpGain", 0.0f, "0.00dB", "dB"},
    {"ioMetering", "I/O Metering", 0.0f, "Input", ""},
    {"blend", "Blend", 100.0f, "100%", "%"},
};

// Built once on first call; the suite instantiation at the end of the file reads it to make one
// test per bundle.
const std::vector<BundleExpectation>& bundles()
{
    static const std::vector<BundleExpectation> all{
        {"Vesk2EQ", &equaliserBundle, "Vendrosil Vesk 2 EQ", "vk2e", "Fx|EQ", equaliserParameters},
        {"Vesk3Compressor", &compressorBundle, "Vendrosil Vesk 3 Compressor", "vk3c", "Fx|Dynamics",
         compressorParameters},
    };
    return all;
}

// A 16-byte class ID: the prefix fills the first bytes, "Vnds" takes bytes 8–11 and the plug-in
// code bytes 12–15, and any byte the prefix does not reach stays zero.
std::array<juce::uint8, 16> classId(std::initializer_list<juce::uint8> prefix, const char* pluginCode)
{
    std::array<juce::uint8, 16> id{};
    std::copy(prefix.begin(), prefix.end(), id.begin());
    std::memcpy(id.data() + 8, "Vnds", 4);
    std::memcpy(id.data() + 12, pluginCode, 4);
    return id;
}

// At most `size` bytes from the front of the block, or all of it when it is shorter; used to set
// aside what follows the plug-in's own chunk, and to build the 7-byte truncated chunk.
juce::MemoryBlock firstBytes(const juce::MemoryBlock& block, size_t size)
{
    return {block.getData(), juce::jmin(size, block.getSize())};
}

// Fills both channels with a half-scale sine whose phase carries on from block to block (block 1,
// sample 0 starts at 2.56 radians) and is one radian ahead on channel 1, keeps a copy, processes,
// and demands every sample back bit for bit.
template<typename Sample>
void expectBlockPassesUnchanged(juce::AudioPluginInstance& instance, int block)
{
    juce::AudioBuffer<Sample> buffer{2, 256};
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 256; ++i)
            buffer.setSample(c, i, static_cast<Sample>(0.5 * std::sin(0.01 * (block * 256 + i) + c)));

    juce::AudioBuffer<Sample> reference;
    reference.makeCopyOf(buffer);
    processBlock(instance, buffer);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(buffer.getSample(c, i), reference.getSample(c, i)) << block << " " << c << " " << i;
}

// gtest prints a failing parameter by its product name.
void PrintTo(const BundleExpectation& bundle, std::ostream* os) { *os << bundle.product; }

// A 20-byte header plus one 8-byte value per parameter: 20 + 8 × 13 = 124 for the equaliser, 20 +
// 8 × 9 = 92 for the compressor.
size_t chunkSize(const BundleExpectation& bundle) { return 20 + 8 * bundle.parameters.size(); }

class BundleTest : public ::testing::TestWithParam<BundleExpectation>
{
};

// The product name becomes the test name's suffix, e.g. BundleTest.ManyThrowAwayInstances/Vesk2EQ.
std::string bundleName(const ::testing::TestParamInfo<BundleExpectation>& info) { return info.param.product; }
} // namespace

TEST_P(BundleTest, FactoryPublishesVendorAndTwoClassesWithTheirIds)
{
    const auto& expected = GetParam();
    const auto factory = readFactory(expected.bundle());

    EXPECT_EQ(factory.vendor, "Vendrosil");
    EXPECT_EQ(factory.url, VESK_VENDOR_URL);
    EXPECT_EQ(factory.email, VESK_VENDOR_EMAIL);
    EXPECT_EQ(factory.flags, 16); // Unicode class information

    // This JUCE publishes the audio module and the edit controller; no compatibility class.
    ASSERT_EQ(factory.classes.size(), 2u);

    // The audio module must come first and the edit controller second.
    const auto& component = factory.classes[0];
    EXPECT_EQ(component.category, "Audio Module Class");
    // The two classes differ only in bytes 4–7 of the prefix; both end in the vendor code and the
    // plug-in code.
    EXPECT_EQ(component.classId, classId({0xAB, 0xCD, 0xEF, 0x01, 0x91, 0x82, 0xFA, 0xEB}, expected.pluginCode));

    const auto& controller = factory.classes[1];
    EXPECT_EQ(controller.category, "Component Controller Class");
    EXPECT_EQ(controller.classId, classId({0xAB, 0xCD, 0xEF, 0x01, 0x12, 0x34, 0xAB, 0xCD}, expected.pluginCode));

    for (const auto& c : factory.classes)
    {
        EXPECT_EQ(c.name, expected.name);
        EXPECT_EQ(c.vendor, "Vendrosil");
        EXPECT_EQ(c.version, "2.0.1");
        EXPECT_TRUE(c.sdkVersion.startsWith("VST 3.7")) << c.sdkVersion;
        EXPECT_EQ(c.subCategories, juce::String(expected.subCategories));
        EXPECT_EQ(c.cardinality, 0x7FFFFFFF); // many instances
        EXPECT_EQ(c.classFlags, 0u);
    }
}

TEST_P(BundleTest, HostSeesNameVersionAndNoMidi)
{
    const auto& expected = GetParam();
    const auto descriptions = describeBundle(expected.bundle());
    // Exactly one description is expected for the bundle.
    ASSERT_EQ(descriptions.size(), 1);

    const auto& d = *descriptions[0];
    EXPECT_EQ(d.name, expected.name);
    EXPECT_EQ(d.manufacturerName, "Vendrosil");
    EXPECT_EQ(d.version, "2.0.1");
    EXPECT_EQ(d.pluginFormatName, "VST3");
    EXPECT_FALSE(d.isInstrument);
    EXPECT_EQ(d.numInputChannels, 2);
    EXPECT_EQ(d.numOutputChannels, 2);

    auto instance = loadPlugin(expected.bundle());
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->getName(), expected.name);
    EXPECT_FALSE(instance->acceptsMidi());
    EXPECT_FALSE(instance->producesMidi());
    EXPECT_EQ(instance->getTailLengthSeconds(), 0.0);
}

TEST_P(BundleTest, ParametersInOrderWithIdsTextsAndDefaultsAndSeparateBypass)
{
    const auto& expected = GetParam();
    auto instance = loadPlugin(expected.bundle());
    ASSERT_NE(instance, nullptr);

    const auto parameters = pluginParameters(*instance);
    ASSERT_EQ(parameters.size(), expected.parameters.size());

    for (size_t i = 0; i < parameters.size(); ++i)
    {
        const auto& e = expected.parameters[i];
        // getParameterID exists only on the hosted type, so a parameter of any other type stops
        // the test here.
        auto* p = dynamic_cast<juce::HostedAudioProcessorParameter*>(parameters[i]);
        ASSERT_NE(p, nullptr);
        SCOPED_TRACE(e.id);

        EXPECT_EQ(p->getParameterID(), juce::String(hostParameterId(e.id)));
        EXPECT_EQ(p->getName(100), e.name);
        EXPECT_EQ(p->getLabel(), e.label);
        // Both the text at the default value and the current text must match, so a fresh instance
        // must already sit at its defaults.
        EXPECT_EQ(p->getText(p->getDefaultValue(), 100), e.defaultText);
        EXPECT_EQ(p->getCurrentValueAsText(), e.defaultText);
        // The bypass must not be among the ordinary parameters; that is also why their count
        // equals the list's, and it is reached only through getBypassParameter.
        EXPECT_FALSE(p->getName(100).equalsIgnoreCase("bypass"));
    }

    auto* bypass = instance->getBypassParameter();
    ASSERT_NE(bypass, nullptr);
    EXPECT_EQ(bypass->getName(100), "Bypass");
    EXPECT_EQ(bypass->getDefaultValue(), 0.0f);
}

TEST_P(BundleTest, AcceptsOnlyMatchingMonoOrStereoLayouts)
{
    const auto& expected = GetParam();
    auto instance = loadPlugin(expected.bundle());
    ASSERT_NE(instance, nullptr);

    // A layout of one input bus and one output bus.
    const auto layout = [](juce::AudioChannelSet in, juce::AudioChannelSet out)
    {
        juce::AudioProcessor::BusesLayout l;
        l.inputBuses.add(in);
        l.outputBuses.add(out);
        return l;
    };

    using Set = juce::AudioChannelSet;
    // Only matching mono or stereo pairs pass; mixed widths and surround are refused.
    EXPECT_TRUE(instance->checkBusesLayoutSupported(layout(Set::stereo(), Set::stereo())));
    EXPECT_TRUE(instance->checkBusesLayoutSupported(layout(Set::mono(), Set::mono())));
    EXPECT_FALSE(instance->checkBusesLayoutSupported(layout(Set::mono(), Set::stereo())));
    EXPECT_FALSE(instance->checkBusesLayoutSupported(layout(Set::stereo(), Set::mono())));
    EXPECT_FALSE(instance->checkBusesLayoutSupported(layout(Set::create5point1(), Set::create5point1())));

    // Each accepted layout is applied in turn and confirmed by its channel count, ending back on
    // stereo.
    EXPECT_TRUE(instance->setBusesLayout(layout(Set::mono(), Set::mono())));
    EXPECT_EQ(instance->getTotalNumInputChannels(), 1);
    EXPECT_TRUE(instance->setBusesLayout(layout(Set::stereo(), Set::stereo())));
    EXPECT_EQ(instance->getTotalNumOutputChannels(), 2);
}

TEST_P(BundleTest, BypassedBlocksPassUnchangedInBothPrecisions)
{
    const auto& expected = GetParam();

    // A fresh instance for each precision, whose precision is chosen before prepareToPlay.
    for (const bool doublePrecision : {false, true})
    {
        SCOPED_TRACE(doublePrecision ? "64-bit" : "32-bit");
        auto instance = loadPlugin(expected.bundle(), 48000.0, 256);
        ASSERT_NE(instance, nullptr);
        ASSERT_TRUE(instance->supportsDoublePrecisionProcessing());
        instance->setProcessingPrecision(doublePrecision ? juce::AudioProcessor::doublePrecision
                                                         : juce::AudioProcessor::singlePrecision);
        instance->prepareToPlay(48000.0, 256);
        // The bypass is on before the first block, so all eight blocks of 256 samples must come
        // out untouched.
        setParameter(*instance->getBypassParameter(), 1.0f);

        for (int block = 0; block < 8; ++block)
        {
            if (doublePrecision)
                expectBlockPassesUnchanged<double>(*instance, block);
            else
                expectBlockPassesUnchanged<float>(*instance, block);
        }
        instance->releaseResources();
    }
}

TEST_P(BundleTest, OddButLegalHostCallsDoNotCrash)
{
    const auto& expected = GetParam();
    auto instance = loadPlugin(expected.bundle());
    ASSERT_NE(instance, nullptr);

    // State before any activation, release without prepare, prepare twice.
    EXPECT_GE(componentState(*instance).getSize(), chunkSize(expected));
    setComponentState(*instance, componentState(*instance));
    instance->releaseResources();
    instance->prepareToPlay(44100.0, 512);
    instance->prepareToPlay(96000.0, 64);

    // Zero-length, one-sample, odd-sized, subnormal and non-finite blocks.
    for (const int length : {0, 1, 63, 17, 64})
    {
        juce::AudioBuffer<float> buffer{2, length};
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < length; ++i)
                buffer.setSample(c, i, i % 3 == 0 ? 1.0e-40f : 0.25f);
        processBlock(*instance, buffer);
    }

    // NaN on channel 0 at sample 3 and infinity on channel 1 at sample 5; only surviving the call
    // is checked, not the output.
    juce::AudioBuffer<float> hostile{2, 64};
    hostile.clear();
    hostile.setSample(0, 3, std::numeric_limits<float>::quiet_NaN());
    hostile.setSample(1, 5, std::numeric_limits<float>::infinity());
    processBlock(*instance, hostile);

    // An empty or truncated chunk is refused without harm.
    setComponentState(*instance, {});
    // Seven bytes do not even cover the 20-byte header.
    setComponentState(*instance, firstBytes(componentState(*instance), 7));

    instance->releaseResources();
    instance->releaseResources();
}

TEST_P(BundleTest, AutomationFromAnotherThreadWhileAudioRuns)
{
    const auto& expected = GetParam();
    auto instance = loadPlugin(expected.bundle(), 48000.0, 128);
    ASSERT_NE(instance, nullptr);
    instance->prepareToPlay(48000.0, 128);

    const auto parameters = pluginParameters(*instance);
    std::atomic<bool> done{false};
    // Seed 42 repeats the same random sequence; this thread sets every parameter to random
    // normalised values without pause while the test thread processes audio.
    std::thread automation{[&]
                           {
                               juce::Random random{42};
                               while (!done.load())
                                   for (auto* p : parameters)
                                       p->setValueNotifyingHost(random.nextFloat());
                           }};

    juce::AudioBuffer<float> buffer{2, 128};
    // 400 blocks of 128 samples of a continuous sine; every output sample must be finite despite
    // the changes arriving mid-run.
    for (int block = 0; block < 400; ++block)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 128; ++i)
                buffer.setSample(c, i, 0.5f * std::sin(0.05f * static_cast<float>(block * 128 + i)));
        processBlock(*instance, buffer);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 128; ++i)
                ASSERT_TRUE(std::isfinite(buffer.getSample(c, i))) << block;
    }

    // Without this flag the loop never ends and join would wait forever.
    done = true;
    automation.join();
    instance->releaseResources();
}

TEST_P(BundleTest, NewInstanceSavesItsDefaultsInTheChunk)
{
    const auto& expected = GetParam();
    auto instance = loadPlugin(expected.bundle());
    ASSERT_NE(instance, nullptr);

    const auto chunk = componentState(*instance);
    ASSERT_GE(chunk.getSize(), chunkSize(expected));

    const auto* bytes = static_cast<const juce::uint8*>(chunk.getData());
    // A fresh instance writes all 20 header bytes as zero; byte 12 onward holds the bypass, which
    // the restore test sees become 1.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(bytes[i], 0) << "header byte " << i;

    for (size_t i = 0; i < expected.parameters.size(); ++i)
        EXPECT_NEAR(readDouble(chunk, 20 + 8 * i), expected.parameters[i].defaultValue, 1.0e-6)
            << expected.parameters[i].id;
}

TEST_P(BundleTest, StateRestoresIntoAFreshInstanceByteForByte)
{
    const auto& expected = GetParam();
    auto source = loadPlugin(expected.bundle());
    ASSERT_NE(source, nullptr);

    const auto parameters = pluginParameters(*source);
    // Parameter i gets 0.1 + 0.8 × i / n, so no two slots share a value (for the equaliser, slot
    // 12 gets about 0.838) and a value landing in the wrong slot would show.
    for (size_t i = 0; i < parameters.size(); ++i)
        setParameter(*parameters[i], 0.1f + 0.8f * static_cast<float>(i) / static_cast<float>(parameters.size()));
    setParameter(*source->getBypassParameter(), 1.0f);

    const auto saved = componentState(*source);
    ASSERT_GE(saved.getSize(), chunkSize(expected));
    // Bytes 12–15, read as a little-endian integer, hold 1 once the bypass is set.
    EXPECT_EQ(juce::ByteOrder::littleEndianInt(static_cast<const char*>(saved.getData()) + 12), 1);

    auto restored = loadPlugin(expected.bundle());
    ASSERT_NE(restored, nullptr);
    setComponentState(*restored, saved);

    // Only the plug-in's own bytes are compared; whatever follows them is left out.
    EXPECT_EQ(firstBytes(componentState(*restored), chunkSize(expected)), firstBytes(saved, chunkSize(expected)));
    EXPECT_EQ(restored->getBypassParameter()->getValue(), 1.0f);

    const auto restoredParameters = pluginParameters(*restored);
    // Compared as texts, the form a user sees.
    for (size_t i = 0; i < parameters.size(); ++i)
        EXPECT_EQ(restoredParameters[i]->getCurrentValueAsText(), parameters[i]->getCurrentValueAsText())
            << expected.parameters[i].id;
}

TEST_P(BundleTest, WrongSizedChunksChangeNothing)
{
    const auto& expected = GetParam();
    auto instance = loadPlugin(expected.bundle());
    ASSERT_NE(instance, nullptr);

    const auto original = firstBytes(componentState(*instance), chunkSize(expected));

    // One byte short, one byte long, and the other plug-in's chunk, each with the bypass set
    // and every value moved.
    const auto otherSize = 20 + 8 * (expected.parameters.size() == 13 ? 9 : 13);
    for (const size_t size : {chunkSize(expected) - 1, chunkSize(expected) + 1, static_cast<size_t>(otherSize)})
    {
        juce::MemoryBlock chunk{size, true};
        chunk[12] = 1;
        // Only whole 8-byte slots get 1.0; at 125 bytes the last byte stays zero.
        for (size_t offset = 20; offset + 8 <= size; offset += 8)
            writeDouble(chunk, offset, 1.0);
        setComponentState(*instance, chunk);
        // Each refused chunk must leave the state exactly as it was, bypass included.
        EXPECT_EQ(firstBytes(componentState(*instance), chunkSize(expected)), original) << size;
    }
}

TEST_P(BundleTest, ManyThrowAwayInstances)
{
    const auto& expected = GetParam();
    for (int i = 0; i < 16; ++i)
    {
        auto instance = loadPlugin(expected.bundle());
        ASSERT_NE(instance, nullptr);
        // Every other instance is prepared and never released, so it is destroyed while prepared.
        if (i % 2 == 0)
            instance->prepareToPlay(44100.0, 128);
    }
}

INSTANTIATE_TEST_SUITE_P(Bundles, BundleTest, ::testing::ValuesIn(bundles()), bundleName);

TEST(HostEqualiser, TextsTapersAndClampedRestore)
{
    auto instance = loadPlugin(equaliserBundle());
    ASSERT_NE(instance, nullptr);
    const auto parameters = pluginParameters(*instance);

    // Half travel shows 97.0 Hz, which fixes one point of this parameter's taper.
    EXPECT_EQ(parameters[0]->getText(0.5f, 100), "97.0Hz");   // hiPassFreq at half travel
    // The bottom of the output gain's travel is -18 dB.
    EXPECT_EQ(parameters[12]->getText(0.0f, 100), "-18.0dB"); // gain
    // A decimal comma and a unit are accepted; (1.5 + 16) / 32 = 0.546875 is 1.5 dB on a linear
    // ±16 dB travel.
    EXPECT_NEAR(parameters[2]->getValueForText("1,5 dB"), (1.5f + 16.0f) / 32.0f, 1.0e-6f);

    // 30000 Hz for the low-pass and -20 dB for a +-16 dB gain come back clamped.
    auto chunk = firstBytes(componentState(*instance), 124);
    writeDouble(chunk, 20 + 8 * 11, 30000.0);
    writeDouble(chunk, 20 + 8 * 2, -20.0);
    setComponentState(*instance, chunk);
    EXPECT_EQ(parameters[11]->getCurrentValueAsText(), "22000Hz");
    EXPECT_EQ(parameters[2]->getCurrentValueAsText(), "-16.0dB");
}

TEST(HostCompressor, TextsTapersAndAutomationFlags)
{
    auto instance = loadPlugin(compressorBundle());
    ASSERT_NE(instance, nullptr);
    const auto parameters = pluginParameters(*instance);

    // Ratio texts at 0.5 and 0.9 of travel pin its taper at two points.
    EXPECT_EQ(parameters[2]->getText(0.5f, 100), "4.0:1"); // ratio
    EXPECT_EQ(parameters[2]->getText(0.9f, 100), "30.0:1");
    EXPECT_EQ(parameters[5]->getText(0.0f, 100), "off");    // autoRelease
    EXPECT_EQ(parameters[7]->getText(1.0f, 100), "Output"); // ioMetering
    EXPECT_EQ(parameters[7]->getValueForText("Output"), 1.0f);
    EXPECT_EQ(parameters[7]->getValueForText("Input"), 0.0f);
    // The switch also reads "yes" and "0", not only its own "on" and "off".
    EXPECT_EQ(parameters[5]->getValueForText("yes"), 1.0f);
    EXPECT_EQ(parameters[5]->getValueForText("0"), 0.0f);
    // (-12.5 + 50) / 40 = 0.9375 places -12.5 dB on a linear -50 to -10 dB threshold travel, whose
    // top is the default.
    EXPECT_NEAR(parameters[1]->getValueForText("-12,5 dB"), (-12.5f + 50.0f) / 40.0f, 1.0e-6f);

    // Only ioMetering, index 7, is closed to automation.
    for (size_t i = 0; i < parameters.size(); ++i)
        EXPECT_EQ(parameters[i]->isAutomatable(), i != 7) << i;
}
