// What a careless or hostile host can send both bundles: damaged state streams.

#include "tests/ChunkBytes.h"
#include "tests/host/TestHost.h"

#include <gtest/gtest.h>

#include <pluginterfaces/vst/ivstcomponent.h>
#include <public.sdk/source/common/memorystream.h>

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

/** The plug-in's own chunk, without the trailer JUCE's client appends to it. */
juce::MemoryBlock chunkOf(juce::AudioPluginInstance& instance, size_t size)
{
    const auto state = componentState(instance);
    EXPECT_GE(state.getSize(), size);
    return {state.getData(), juce::jmin(size, state.getSize())};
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

class HostileInputTest : public ::testing::TestWithParam<Bundle>
{
};
} // namespace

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
