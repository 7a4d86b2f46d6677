/*
 * Tests CountlyEvent: its defaults, its copying builders, its conversion to tags (the string pairs
 * of a juce AnalyticsEvent) and back through the converting constructor, and its JSON text.
 * Helpers flatten tags and segment arrays into ordered std::string pairs so ElementsAre checks
 * order as well as content, and eventAt fixes the timestamp so the output is fixed. Cases cover
 * six-significant-digit number formatting, tag keys merging regardless of case, removal of the
 * segmentation prefix and parsing of out-of-range or malformed numbers.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analytics/CountlyEvent.h"

#include <limits>

using vendrosil::JsonDocument;
using vendrosil::analytics::CountlyEvent;
using Segment = CountlyEvent::Segment;
using testing::ElementsAre;
using testing::IsEmpty;
using AnalyticsEvent = juce::AnalyticsDestination::AnalyticsEvent;

namespace
{
// Pairs follow the array's own key order, which the tests treat as the tag order.
std::vector<std::pair<std::string, std::string>> pairsOf(const juce::StringPairArray& tags)
{
    std::vector<std::pair<std::string, std::string>> result;

    for (int i = 0; i < tags.size(); ++i)
        result.emplace_back(tags.getAllKeys()[i].toStdString(), tags.getAllValues()[i].toStdString());

    return result;
}

std::vector<std::pair<std::string, std::string>> pairsOf(const juce::Array<Segment>& segments)
{
    std::vector<std::pair<std::string, std::string>> result;

    for (const auto& [key, value] : segments)
        result.emplace_back(key.toStdString(), value.toStdString());

    return result;
}

// The AnalyticsEvent gets a timestamp of 0 and an empty user id and user properties, so anything
// the constructor restores must come from the tags.
AnalyticsEvent toAnalyticsEvent(const CountlyEvent& event, int eventType = 0)
{
    return {event.getName(), eventType, 0, event.asTags(), {}, {}};
}

// The tests compare this text exactly, so key order and number formatting are part of every
// expectation that uses it.
juce::String jsonText(const CountlyEvent& event) { return JsonDocument{event.asJson()}.toString(true); }

// The timestamp is in seconds: eventAt("x", 1) has a time of juce::Time(1000), that is 1000 ms.
CountlyEvent eventAt(const juce::String& name, long long timestamp)
{
    CountlyEvent event{name};
    event.setTimestamp(timestamp);
    return event;
}
} // namespace

TEST(CountlyEvent, NewEventHasTheDefaults)
{
    // Both bounds are whole seconds, so the check holds even if the event stores its time
    // truncated to seconds.
    const auto before = juce::Time::getCurrentTime().toMilliseconds() / 1000;
    const CountlyEvent event{"x"};
    const auto after = juce::Time::getCurrentTime().toMilliseconds() / 1000;

    EXPECT_EQ(event.getName(), "x");
    EXPECT_EQ(event.getCount(), 1);
    EXPECT_FALSE(event.getDuration().has_value());
    EXPECT_FALSE(event.getSum().has_value());
    EXPECT_TRUE(event.getSegmentation().isEmpty());

    const auto seconds = event.getTime().toMilliseconds() / 1000;
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, after);
}

TEST(CountlyEvent, TagsOfANewEventAreTimestampThenCount)
{
    // A fresh event has no dur, sum or segment tags, only timestamp followed by count.
    EXPECT_THAT(pairsOf(eventAt("x", 1700000000).asTags()),
                ElementsAre(std::pair<std::string, std::string>{"timestamp", "1700000000"},
                            std::pair<std::string, std::string>{"count", "1"}));
}

TEST(CountlyEvent, TagsOrderAndForms)
{
    auto event = CountlyEvent::durationEvent("x", 1.5).withSum(-2.0).withCount(4).withSegmentation("a", "b");
    event.setTimestamp(1234567890123LL);

    // The order is dur, sum, timestamp, count, then segments; -2.0 prints as "-2", and the
    // 13-digit timestamp is written unchanged.
    EXPECT_THAT(pairsOf(event.asTags()), ElementsAre(std::pair<std::string, std::string>{"dur", "1.5"},
                                                     std::pair<std::string, std::string>{"sum", "-2"},
                                                     std::pair<std::string, std::string>{"timestamp", "1234567890123"},
                                                     std::pair<std::string, std::string>{"count", "4"},
                                                     std::pair<std::string, std::string>{"_seg_a", "b"}));
}

TEST(CountlyEvent, DoublesTravelWithSixSignificantDigits)
{
    struct Case
    {
        double value;
        const char* tag;
        double restored;
    };
    // Six significant digits, as with %g: 1000001 becomes "1e+06" and comes back as 1000000, and
    // 123456.7 rounds to "123457".
    const Case cases[] = {
        {1.5, "1.5", 1.5},
        {1000001.0, "1e+06", 1000000.0},
        {123456.7, "123457", 123457.0},
        {0.0001, "0.0001", 0.0001},
        {0.0000123456789, "1.23457e-05", 0.0000123457},
        {-3.0, "-3", -3.0},
    };

    for (const auto& c : cases)
    {
        const auto tags = CountlyEvent::durationEvent("x", c.value).asTags();
        EXPECT_EQ(tags["dur"], c.tag) << c.value;

        // The restore goes through the sum tag, so the round trip also checks that tag's parsing.
        const CountlyEvent restored{toAnalyticsEvent(CountlyEvent::sumEvent("x", c.value))};
        ASSERT_TRUE(restored.getSum().has_value());
        EXPECT_DOUBLE_EQ(*restored.getSum(), c.restored) << c.value;
    }
}

TEST(CountlyEvent, TagKeysMergeIgnoringCase)
{
    // The segmentation keeps both entries, but in tags the later value "second" replaces the first
    // under the key spelling of the first, "_seg_id".
    const auto event = eventAt("x", 1).withSegmentation("id", "first").withSegmentation("ID", "second");

    EXPECT_EQ(event.getSegmentation().size(), 2);
    EXPECT_THAT(pairsOf(event.asTags()), ElementsAre(std::pair<std::string, std::string>{"timestamp", "1"},
                                                     std::pair<std::string, std::string>{"count", "1"},
                                                     std::pair<std::string, std::string>{"_seg_id", "second"}));
}

TEST(CountlyEvent, SegmentationBuildersKeepTheirOrder)
{
    // std::map orders by juce::String comparison, where "A" sorts before "a", so the input order
    // b, a, A comes out as A, a, b.
    const auto fromMap =
        eventAt("x", 1).withSegmentations(std::map<juce::String, juce::String>{{"b", "1"}, {"a", "2"}, {"A", "3"}});
    EXPECT_THAT(pairsOf(fromMap.getSegmentation()), ElementsAre(std::pair<std::string, std::string>{"A", "3"},
                                                                std::pair<std::string, std::string>{"a", "2"},
                                                                std::pair<std::string, std::string>{"b", "1"}));

    auto fromVector = eventAt("x", 1).withSegmentations(std::vector<Segment>{{"b", "1"}, {"a", "2"}});
    fromVector.addSegmentation(Segment{"c", "3"});
    // Adding to a vector-built segmentation appends, even when the key "b" is already there.
    fromVector.addSegmentation("b", "4");
    EXPECT_THAT(pairsOf(fromVector.getSegmentation()), ElementsAre(std::pair<std::string, std::string>{"b", "1"},
                                                                   std::pair<std::string, std::string>{"a", "2"},
                                                                   std::pair<std::string, std::string>{"c", "3"},
                                                                   std::pair<std::string, std::string>{"b", "4"}));

    EXPECT_THAT(pairsOf(CountlyEvent::failureEvent("x", "timeout").getSegmentation()),
                ElementsAre(std::pair<std::string, std::string>{"failure_reason", "timeout"}));
}

TEST(CountlyEvent, BuildersLeaveTheOriginalAndKeepItsTimestamp)
{
    const auto original = eventAt("x", 1);
    // Each builder returns a modified copy that keeps the timestamp of 1 second.
    const CountlyEvent built[] = {original.withSegmentation("a", "b"), original.withDuration(2.0),
                                  original.withSum(3.0), original.withCount(5)};

    for (const auto& event : built)
        EXPECT_EQ(event.getTime(), juce::Time(1000));

    // The original is unchanged by the builders; with no segments, its segmentation is written as
    // null.
    EXPECT_EQ(jsonText(original), R"({"key": "x", "count": 1, "timestamp": 1, "segmentation": null})");
}

TEST(CountlyEvent, ConvertingConstructorReadsOnlyTheKnownTags)
{
    juce::StringPairArray parameters;
    parameters.set("DUR", "5");
    parameters.set("other", "x");
    parameters.set("_seg_name", "v");
    parameters.set("count", "3");
    parameters.set("sum", "2.5");
    parameters.set("timestamp", "1700000000");
    parameters.set("pre_seg_fix", "w");
    const CountlyEvent event{AnalyticsEvent{"e", 2, 99, parameters, "user", {}}};

    EXPECT_EQ(event.getName(), "e");
    EXPECT_FALSE(event.getDuration().has_value());
    EXPECT_EQ(event.getSum(), std::optional<double>(2.5));
    EXPECT_EQ(event.getCount(), 3);
    EXPECT_EQ(event.getTime(), juce::Time(1700000000LL * 1000));
    EXPECT_THAT(pairsOf(event.getSegmentation()), ElementsAre(std::pair<std::string, std::string>{"name", "v"},
                                                              std::pair<std::string, std::string>{"prefix", "w"}));
}

TEST(CountlyEvent, SegmentationPrefixInsideAKeyIsLostOnTheWay)
{
    // The tag for key "a_seg_b" is "_seg_a_seg_b", and removing every "_seg_" on the way back
    // leaves "ab".
    const CountlyEvent restored{toAnalyticsEvent(eventAt("x", 1).withSegmentation("a_seg_b", "v"))};
    EXPECT_THAT(pairsOf(restored.getSegmentation()), ElementsAre(std::pair<std::string, std::string>{"ab", "v"}));

    EXPECT_EQ(vendrosil::analytics::keyToSegmentationIdentifier("id"), "_seg_id");
    EXPECT_EQ(vendrosil::analytics::segmentationIdentifierToKey("_seg_a_seg_b"), "ab");
}

TEST(CountlyEvent, NumericTagsNeverOverflow)
{
    struct Case
    {
        const char* count;
        const char* timestamp;
        int expectedCount;
        long long expectedTimestamp;
    };
    // "  12abc" parses as 12, skipping leading spaces and ignoring trailing text; empty or
    // non-numeric timestamps give 0. 99999999999 keeps its low 32 bits, 1215752191, as the count.
    const Case cases[] = {
        // After January 2038 a timestamp no longer fits 32 bits.
        {"7", "4102444800", 7, 4102444800LL},
        {"-2147483648", "-9223372036854775808", std::numeric_limits<int>::min(), std::numeric_limits<long long>::min()},
        {"  12abc", "", 12, 0},
        {"99999999999", "x", static_cast<int>(99999999999LL & 0xffffffff), 0},
    };

    juce::StringPairArray longExponents;
    // Exponents far beyond the range of double overflow to infinity and underflow to negative zero
    // instead of failing.
    longExponents.set("dur", "1e99999999999");
    longExponents.set("sum", "-1e-99999999999");
    const CountlyEvent fromText{AnalyticsEvent{"e", 0, 0, longExponents, {}, {}}};
    EXPECT_EQ(fromText.getDuration(), std::optional<double>(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(fromText.getSum(), std::optional<double>(-0.0));

    for (const auto& c : cases)
    {
        juce::StringPairArray parameters;
        parameters.set("count", c.count);
        parameters.set("timestamp", c.timestamp);
        const CountlyEvent event{AnalyticsEvent{"e", 0, 0, parameters, {}, {}}};

        EXPECT_EQ(event.getCount(), c.expectedCount) << c.count;
        EXPECT_EQ(event.asJson().getInt64Attribute("timestamp", -1), c.expectedTimestamp) << c.timestamp;
    }
}

TEST(CountlyEvent, JsonKeyOrderAndSegmentationObject)
{
    // The builders are called in the order sum, duration, count, but the JSON always lists key,
    // dur, sum, count, timestamp, segmentation.
    auto event = eventAt("x", 1700000000)
                     .withSum(2.5)
                     .withDuration(10.0)
                     .withCount(2)
                     .withSegmentation("id", "1")
                     .withSegmentation("ID", "2")
                     .withSegmentation("id", "3");

    // The segmentation held id=1, ID=2, id=3; the object keeps the first position of "id" with its
    // last value 3, keeps "ID" separate, and prints 10.0 with a decimal point.
    EXPECT_EQ(jsonText(event), R"({"key": "x", "dur": 10.0, "sum": 2.5, "count": 2, "timestamp": 1700000000, )"
                               R"("segmentation": {"id": "3", "ID": "2"}})");
}

TEST(CountlyEvent, RoundTripThroughTagsAndJson)
{
    // 12.25 has only four significant digits, so it survives the six-digit tag format exactly.
    const auto original = eventAt("instance-start", 1765650000)
                              .withSegmentation("id", "4f2c")
                              .withSegmentation("host-description", "Some Host 1.0")
                              .withSegmentation("plugin-format", "VST3")
                              .withSegmentation("name", "Vesk2EQ")
                              .withDuration(12.25)
                              .withCount(3);

    const CountlyEvent restored{toAnalyticsEvent(original)};

    // The JSON texts match only if every field, the segment order and the timestamp come back from
    // the tags unchanged.
    EXPECT_EQ(jsonText(restored), jsonText(original));
    EXPECT_EQ(restored.getName(), original.getName());
}
