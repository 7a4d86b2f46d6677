// What a careless or hostile host can send both bundles: values that are not numbers as
// parameter values and in the chunk, and damaged state streams.

#include "tests/ChunkBytes.h"
#include "tests/host/TestHost.h"

#include <gtest/gtest.h>

#include <pluginterfaces/vst/ivstcomponent.h>
#include <public.sdk/source/common/memorystream.h>

#include <cmath>
#include <limits>
#include <thread>

using namespace vesk::testing;

namespace
{
struct Bundle
{
    const char* product;
    juce::File (*bundle)();
    size_t chunkSize;
};

const Bundle bundles[]{
    {"Vesk2EQ", &equaliserBundle, 124},
    {"Vesk3Compressor", &compressorBundle, 92},
};

void PrintTo(const Bundle& bundle, std::ostream* os) { *os << bundle.product; }
std::string bundleName(const ::testing::TestParamInfo<Bundle>& info) { return info.param.product; }

const float nonFinite[]{std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity()};

/** The plug-in's own chunk, without the trailer JUCE's client appends to it. */
juce::MemoryBlock chunkOf(juce::AudioPluginInstance& instance, size_t size)
{
    const auto state = componentState(instance);
    EXPECT_GE(state.getSize(), size);
    return {state.getData(), juce::jmin(size, state.getSize())};
}

void expectAllFinite(const juce::MemoryBlock& chunk)
{
    for (size_t offset = 20; offset + 8 <= chunk.getSize(); offset += 8)
        EXPECT_TRUE(std::isfinite(readDouble(chunk, offset))) << "value at " << offset;
}

Steinberg::Vst::IComponent* componentOf(juce::AudioPluginInstance& instance)
{
    struct Visitor : juce::ExtensionsVisitor
    {
        Steinberg::Vst::IComponent* component = nullptr;
        void visitVST3Client(const VST3Client& client) override { component = client.getIComponentPtr(); }
    } visitor;
    instance.getExtensions(visitor);
    EXPECT_NE(visitor.component, nullptr);
    return visitor.component;
}

/** Hands exactly these bytes to the plug-in's IComponent::setState, as a host restoring a project. */
void setRawState(juce::AudioPluginInstance& instance, juce::MemoryBlock bytes)
{
    Steinberg::MemoryStream stream{bytes.getData(), static_cast<Steinberg::TSize>(bytes.getSize())};
    if (auto* component = componentOf(instance))
        component->setState(&stream);
}

/** Sets a host parameter from another thread, so that JUCE's host hands it to the plug-in as a
    process-time change at the next block rather than through the edit controller at once. */
void setFromAudioSide(juce::AudioProcessorParameter& parameter, float value)
{
    std::thread{[&] { parameter.setValue(value); }}.join();
}

/** A start value and a different one, both visible in the chunk (which keeps the bypass as a truncated
    integer and snaps a switch). Starting mid-range, a value clamped to either end would show. */
std::pair<float, float> startAndOther(juce::AudioPluginInstance& instance, juce::AudioProcessorParameter& parameter)
{
    if (&parameter == instance.getBypassParameter())
        return {1.0f, 0.0f};
    if (parameter.getNumSteps() == 2)
        return {0.0f, 1.0f};
    return {0.5f, 1.0f};
}

void runBlock(juce::AudioPluginInstance& instance)
{
    juce::AudioBuffer<float> buffer{2, 64};
    buffer.clear();
    processBlock(instance, buffer);
}

class HostileInputTest : public ::testing::TestWithParam<Bundle>
{
};
} // namespace

TEST_P(HostileInputTest, NonFiniteValuesThroughTheEditControllerChangeNothing)
{
    auto instance = loadPlugin(GetParam().bundle());
    ASSERT_NE(instance, nullptr);

    // JUCE's host passes a value set on the message thread to setParamNormalized at once.
    for (auto* parameter : instance->getParameters())
    {
        SCOPED_TRACE(parameter->getName(100).toStdString());
        const auto [start, other] = startAndOther(*instance, *parameter);
        parameter->setValue(start);
        const auto before = chunkOf(*instance, GetParam().chunkSize);

        for (const float value : nonFinite)
        {
            parameter->setValue(value);
            const auto after = chunkOf(*instance, GetParam().chunkSize);
            EXPECT_EQ(after, before) << value;
            expectAllFinite(after);
        }

        // The same path with a finite value does reach the plug-in.
        parameter->setValue(other);
        EXPECT_NE(chunkOf(*instance, GetParam().chunkSize), before);
    }
}

TEST_P(HostileInputTest, NonFiniteValuesAsProcessTimeChangesChangeNothing)
{
    auto instance = loadPlugin(GetParam().bundle(), 48000.0, 64);
    ASSERT_NE(instance, nullptr);
    instance->prepareToPlay(48000.0, 64);
    runBlock(*instance);

    for (auto* parameter : instance->getParameters())
    {
        SCOPED_TRACE(parameter->getName(100).toStdString());
        const auto [start, other] = startAndOther(*instance, *parameter);
        setFromAudioSide(*parameter, start);
        runBlock(*instance);
        const auto before = chunkOf(*instance, GetParam().chunkSize);

        for (const float value : nonFinite)
        {
            setFromAudioSide(*parameter, value);
            runBlock(*instance);
            const auto after = chunkOf(*instance, GetParam().chunkSize);
            EXPECT_EQ(after, before) << value;
            expectAllFinite(after);
        }

        setFromAudioSide(*parameter, other);
        runBlock(*instance);
        EXPECT_NE(chunkOf(*instance, GetParam().chunkSize), before);
    }

    instance->releaseResources();
}

TEST_P(HostileInputTest, NonFiniteChunkValuesLeaveTheirParametersAndTheRestIsRestored)
{
    auto instance = loadPlugin(GetParam().bundle());
    ASSERT_NE(instance, nullptr);
    for (auto* parameter : pluginParameters(*instance))
        setParameter(*parameter, 0.375f);
    const auto before = chunkOf(*instance, GetParam().chunkSize);

    // Every value not a number or infinite, except the last, which moves.
    auto chunk = before;
    const double values[]{std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};
    const size_t last = (GetParam().chunkSize - 20) / 8 - 1;
    for (size_t i = 0; i < last; ++i)
        writeDouble(chunk, 20 + 8 * i, values[i % 3]);
    const auto lastValue = readDouble(before, 20 + 8 * last) == 0.0 ? 1.0 : 0.0;
    writeDouble(chunk, 20 + 8 * last, lastValue);
    setComponentState(*instance, chunk);

    const auto after = chunkOf(*instance, GetParam().chunkSize);
    expectAllFinite(after);
    for (size_t i = 0; i < last; ++i)
        EXPECT_EQ(readDouble(after, 20 + 8 * i), readDouble(before, 20 + 8 * i)) << i;
    EXPECT_EQ(readDouble(after, 20 + 8 * last), lastValue);
}

TEST_P(HostileInputTest, StreamsWhoseTrailerSizeDoesNotFitAreRefusedWhole)
{
    auto instance = loadPlugin(GetParam().bundle());
    ASSERT_NE(instance, nullptr);
    for (auto* parameter : pluginParameters(*instance))
        setParameter(*parameter, 0.375f);
    const auto before = chunkOf(*instance, GetParam().chunkSize);

    // The 64-bit size of JUCE's private data and its marker, nothing else: 23 bytes. Sizes
    // close to 2^64 make the remaining length wrap to the equaliser's or the compressor's chunk
    // size, to nothing or to the whole stream; others are simply larger than the stream.
    const juce::uint64 sizes[]{0ull - 132, 0ull - 100, 0ull - 8, 0ull - 31, 0ull - 1, 1000, 16};
    for (const auto size : sizes)
    {
        juce::MemoryOutputStream stream;
        stream.writeInt64(static_cast<juce::int64>(size));
        stream << "JUCEPrivateData";
        ASSERT_EQ(stream.getDataSize(), 23u);

        setRawState(*instance, stream.getMemoryBlock());
        EXPECT_EQ(chunkOf(*instance, GetParam().chunkSize), before) << size;
    }

    // The same marker behind a chunk of the right size with a size field that does not fit.
    juce::MemoryOutputStream damaged;
    damaged << before;
    damaged.writeInt64(0);
    damaged.writeInt64(static_cast<juce::int64>(GetParam().chunkSize + 100));
    damaged << "JUCEPrivateData";
    setRawState(*instance, damaged.getMemoryBlock());
    EXPECT_EQ(chunkOf(*instance, GetParam().chunkSize), before);

    // A stream as JUCE writes it is still read.
    auto moved = before;
    moved[12] = 1;
    juce::MemoryOutputStream whole;
    whole << moved;
    whole.writeInt64(0);
    whole.writeInt64(0);
    whole << "JUCEPrivateData";
    setRawState(*instance, whole.getMemoryBlock());
    EXPECT_EQ(chunkOf(*instance, GetParam().chunkSize), moved);
}

INSTANTIATE_TEST_SUITE_P(Bundles, HostileInputTest, ::testing::ValuesIn(bundles), bundleName);
