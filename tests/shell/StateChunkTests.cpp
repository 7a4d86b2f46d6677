/*
 * Checks the equaliser's saved state, a 124-byte chunk. It holds a 20-byte header, in which only
 * the bypass word at offset 12 is read, followed by 13 doubles, one per parameter, every 8 bytes
 * from offset 20. Each test builds a fresh filter from the equaliser parameter layout and saves
 * it, then edits or replays the bytes with the shared chunk helpers and saves again to compare.
 * Restoring is expected to clamp and round values into range and to refuse non-finite values, a
 * chunk of the wrong size and a null pointer. It must tell listeners only of values it actually
 * sets.
 */
#include "equaliser/ParameterLayout.h"
#include "shell/PluginFilter.h"
#include "shell/StateChunk.h"
#include "tests/ChunkBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

using namespace veskPluginSuite;

namespace
{
// Both callbacks handed to the filter return nullptr, so these tests rely on nothing beyond its
// parameters and state.
std::unique_ptr<PluginFilter> makeEqualiserFilter()
{
    return std::make_unique<PluginFilter>(
        vesk2::buildParameterLayout(), [](PluginFilter&) { return nullptr; }, [](PluginFilter&) { return nullptr; });
}

juce::MemoryBlock save(PluginFilter& filter)
{
    juce::MemoryBlock block;
    filter.getStateInformation(block);
    return block;
}

// Counts value changes so a test can tell whether restoring a chunk notified anyone listening to
// the parameters.
struct ParameterCounter : juce::AudioProcessorParameter::Listener
{
    int changes = 0;
    void parameterValueChanged(int, float) override { ++changes; }
    void parameterGestureChanged(int, bool) override {}
};
} // namespace

TEST(StateChunk, NewEqualiserWritesHeaderAndDefaults)
{
    auto filter = makeEqualiserFilter();
    const auto chunk = save(*filter);
    // 20 header bytes plus 13 doubles of 8 bytes each make 124.
    ASSERT_EQ(chunk.getSize(), 124u);

    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(static_cast<juce::uint8>(chunk[i]), 0) << i;

    // Defaults in chunk order: index 2 is the low-shelf gain, 11 the low-pass frequency and 12 the
    // output gain.
    const double defaults[]{20, 120, 0, 600, 0, 2.333, 5000, 0, 2.333, 10000, 0, 22000, 0};
    for (size_t i = 0; i < 13; ++i)
        EXPECT_NEAR(readDouble(chunk, 20 + 8 * i), defaults[i], 1.0e-6) << i;
}

TEST(StateChunk, BypassIsTruncatedToAnInteger)
{
    // A normalised bypass value is stored as its integer part, so 0.75 writes 0 and only 1.0
    // writes 1.
    const std::pair<float, int> cases[]{{1.0f, 1}, {0.75f, 0}, {0.0f, 0}};
    for (const auto& [value, stored] : cases)
    {
        auto filter = makeEqualiserFilter();
        filter->getBypassParameter()->setValue(value);
        const auto chunk = save(*filter);
        EXPECT_EQ(juce::ByteOrder::littleEndianInt(static_cast<const char*>(chunk.getData()) + 12), stored) << value;
    }
}

TEST(StateChunk, RestoreSetsBypassThenClampedRoundedValues)
{
    auto filter = makeEqualiserFilter();
    auto chunk = save(*filter);

    // Any non-zero bypass word turns it on; the unused header bytes are never read.
    chunk[12] = 7;
    chunk[0] = 0x55;
    chunk[19] = 0x7f;
    // These are expected back as the range ends, 22000 and -16. The not-quite-float 3.0000000001
    // should come back as 3 within a float's precision.
    writeDouble(chunk, 20 + 8 * 11, 30000.0);      // lowPassFreq beyond its range
    writeDouble(chunk, 20 + 8 * 2, -20.0);         // lowShelfGain below its range
    writeDouble(chunk, 20 + 8 * 12, 3.0000000001); // not exactly a float

    ParameterCounter counter;
    for (auto* p : filter->getParameters())
        p->addListener(&counter);

    filter->setStateInformation(chunk.getData(), static_cast<int>(chunk.getSize()));

    EXPECT_TRUE(dynamic_cast<juce::AudioParameterBool*>(filter->getBypassParameter())->get());
    const auto& parameters = filter->getParameters();
    auto plain = [&](int i)
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameters[i]);
        return ranged->convertFrom0to1(ranged->getValue());
    };
    EXPECT_EQ(plain(11), 22000.0f);
    EXPECT_EQ(plain(2), -16.0f);
    EXPECT_NEAR(plain(12), 3.0f, 1.0e-5f);
    EXPECT_GT(counter.changes, 0); // listeners hear of restored values

    for (auto* p : filter->getParameters())
        p->removeListener(&counter);

    // Written back, the chunk carries the restored values.
    const auto again = save(*filter);
    EXPECT_EQ(readDouble(again, 20 + 8 * 11), 22000.0);
    EXPECT_EQ(juce::ByteOrder::littleEndianInt(static_cast<const char*>(again.getData()) + 12), 1);
}

TEST(StateChunk, WrongSizesAndNullChangeNothing)
{
    auto filter = makeEqualiserFilter();
    const auto original = save(*filter);

    // Only exactly 124 bytes are accepted. Shorter and longer chunks leave every parameter as it
    // was, even when filled with plausible doubles and a set bypass word.
    for (const int size : {0, 7, 92, 123, 125, 1000})
    {
        juce::MemoryBlock chunk{static_cast<size_t>(size), true};
        for (int offset = 20; offset + 8 <= size; offset += 8)
            writeDouble(chunk, static_cast<size_t>(offset), 1.0);
        if (size > 12)
            chunk[12] = 1;
        filter->setStateInformation(chunk.getData(), size);
        EXPECT_EQ(save(*filter), original) << size;
    }

    // A null pointer is refused even when it comes with the right size.
    filter->setStateInformation(nullptr, 124);
    EXPECT_EQ(save(*filter), original);
}

TEST(StateChunk, RoundTripThroughASecondFilter)
{
    auto source = makeEqualiserFilter();
    // 0.37 is a normalised position. Whatever plain value it maps to must survive being saved,
    // loaded into a second filter and saved again, byte for byte.
    for (auto* p : source->getParameters())
        p->setValueNotifyingHost(0.37f);
    source->getBypassParameter()->setValueNotifyingHost(1.0f);
    const auto chunk = save(*source);

    auto target = makeEqualiserFilter();
    target->setStateInformation(chunk.getData(), static_cast<int>(chunk.getSize()));
    EXPECT_EQ(save(*target), chunk);
}

TEST(StateChunk, NonFiniteValuesLeaveTheirParametersAndTheRestIsRestored)
{
    auto filter = makeEqualiserFilter();
    for (auto* p : filter->getParameters())
        p->setValueNotifyingHost(0.6f);
    const auto before = save(*filter);

    // Every linear and key-point parameter gets a non-finite value, except the output gain, which
    // gets a finite one beyond even a float's range and is clamped as usual.
    auto chunk = before;
    const double nonFinite[]{std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    // NaN, +inf and -inf in turn, four of each over the first twelve slots.
    for (size_t i = 0; i < 12; ++i)
        writeDouble(chunk, 20 + 8 * i, nonFinite[i % 3]);
    writeDouble(chunk, 20 + 8 * 12, 1.0e300);

    ParameterCounter counter;
    // Only the first twelve parameters are watched, because the output gain is meant to change.
    for (int i = 0; i < 12; ++i)
        filter->getParameters()[i]->addListener(&counter);

    filter->setStateInformation(chunk.getData(), static_cast<int>(chunk.getSize()));

    for (int i = 0; i < 12; ++i)
        filter->getParameters()[i]->removeListener(&counter);
    EXPECT_EQ(counter.changes, 0); // nobody, the host included, hears of a refused value

    const auto after = save(*filter);
    for (size_t i = 0; i < 12; ++i)
        EXPECT_EQ(readDouble(after, 20 + 8 * i), readDouble(before, 20 + 8 * i)) << i;
    // 1.0e300 is finite, so it is clamped to the output gain's top value, 18.
    EXPECT_EQ(readDouble(after, 20 + 8 * 12), 18.0);
}
