/*
 * Tests the functions that save, append and restore a queue of analytics events as a JSON file. A
 * saved file has an "events" array with one object per event, in queue order, and uses CRLF line
 * endings. Restoring accepts a missing, empty or wrongly shaped file without logging and returns
 * what it can read, and only text that does not parse as JSON is logged. Appending adds to what an
 * existing file already holds. Each test writes into its own TemporaryFolder, so no file is shared
 * between tests.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analytics/SavedEvents.h"
#include "tests/analytics/CountlyTestSupport.h"
#include "tests/analytics/JsonLogCapture.h"

using namespace vendrosil::analytics;
using namespace vendrosil::analytics::test;
using EventQueue = std::deque<juce::AnalyticsDestination::AnalyticsEvent>;

namespace
{
// Collects the event names in queue order, so that order can be checked with one matcher.
juce::StringArray namesOf(const EventQueue& queue)
{
    juce::StringArray names;

    for (const auto& event : queue)
        names.add(event.name);

    return names;
}

// Compares all six fields, so a round trip that drops or changes any one of them fails.
void expectSameEvent(const juce::AnalyticsDestination::AnalyticsEvent& actual,
                     const juce::AnalyticsDestination::AnalyticsEvent& expected)
{
    EXPECT_EQ(actual.name, expected.name);
    EXPECT_EQ(actual.eventType, expected.eventType);
    EXPECT_EQ(actual.timestamp, expected.timestamp);
    EXPECT_EQ(actual.parameters, expected.parameters);
    EXPECT_EQ(actual.userID, expected.userID);
    EXPECT_EQ(actual.userProperties, expected.userProperties);
}
} // namespace

TEST(SavedEvents, WritesTheEventsInQueueOrderWithTheirFieldsInOrder)
{
    TemporaryFolder temporary;
    const auto file = temporary.folder.getChildFile("events.json");

    // The "timestamp" parameter shares its name with an event field, so it shows that parameters
    // are written as their own list and not merged into the event object.
    auto custom = makeEvent("instance-start", 0, pairs({{"timestamp", "1700000000"}, {"_seg_id", "42"}}));
    custom.timestamp = 4000000000u; // above the signed 32-bit range
    custom.userProperties = pairs({{"tier", "pro"}});
    // An end event has an empty name and type 2, and it has no user properties.
    const auto end = makeEvent({}, 2, pairs({{"session_duration", "61"}}));

    ASSERT_TRUE(saveEventQueueToFile(file, {custom, end}).wasOk());

    const auto text = file.loadFileAsString();
    EXPECT_TRUE(text.contains("\r\n"));
    // Removing every CRLF must leave no newline at all, so there is no bare LF anywhere in the
    // file.
    EXPECT_FALSE(text.replace("\r\n", {}).containsChar('\n'));

    const auto parsed = juce::JSON::parse(text);
    const auto* events = parsed["events"].getArray();
    ASSERT_NE(events, nullptr);
    ASSERT_EQ(events->size(), 2);

    // The keys of the first object are read in their stored order, and that order is the field
    // order written by the save.
    juce::StringArray keys;
    for (const auto& property : events->getReference(0).getDynamicObject()->getProperties())
        keys.add(property.name.toString());
    EXPECT_THAT(strings(keys),
                testing::ElementsAre("name", "eventType", "timestamp", "parameters", "userID", "userProperties"));

    const auto& first = events->getReference(0);
    EXPECT_EQ(first["name"].toString(), "instance-start");
    // Read as a 64-bit value, so the full 4000000000 must come back and not a wrapped or negative
    // number.
    EXPECT_EQ(static_cast<juce::int64>(first["timestamp"]), 4000000000LL);
    // Parameters are an array of key/value objects in insertion order: index 0 is "timestamp" and
    // index 1 is "_seg_id".
    EXPECT_EQ(first["parameters"][0]["key"].toString(), "timestamp");
    EXPECT_EQ(first["parameters"][1]["value"].toString(), "42");
    EXPECT_EQ(first["userProperties"][0]["key"].toString(), "tier");

    const auto& second = events->getReference(1);
    EXPECT_EQ(second["name"].toString(), "");
    EXPECT_EQ(static_cast<int>(second["eventType"]), 2);
    EXPECT_EQ(second["parameters"].size(), 1);
    EXPECT_EQ(second["parameters"][0]["key"].toString(), "session_duration");
    // An empty set of user properties is still written, as an empty array.
    EXPECT_EQ(second["userProperties"].size(), 0);
    EXPECT_TRUE(second["userProperties"].isArray());

    // Reading the file back must give events equal in every field to those that were saved.
    const auto restored = restoreEventQueueFromFile(file);
    ASSERT_EQ(restored.size(), 2u);
    expectSameEvent(restored[0], custom);
    expectSameEvent(restored[1], end);
}

TEST(SavedEvents, RestoresWhatItCanAndLogsOnlyParseFailures)
{
    struct Case
    {
        const char* description;
        const char* text; // nullptr: no file
        size_t expectedEvents;
        std::vector<std::string> expectedLog;
    };

    // None of these inputs may produce a log line. An entry with no attributes still yields an
    // event with default fields, so "[{}, {}]" restores two events.
    const std::vector<Case> cases{
        {"no file", nullptr, 0, {}},
        {"empty file", "", 0, {}},
        {"white space", " \r\n\t", 0, {}},
        {"root without events", "{\"other\": []}", 0, {}},
        {"root that is an array", "[1, 2]", 0, {}},
        {"entries without attributes", "{\"events\": [{}, {}]}", 2, {}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.description);
        // Each case gets a fresh folder, so a file written by one case never reaches the next.
        TemporaryFolder temporary;
        const auto file = temporary.folder.getChildFile("events.json");

        if (c.text != nullptr)
        {
            ASSERT_TRUE(file.create().wasOk() && file.replaceWithText(c.text));
        }

        // Set up before the restore, so that lines logged during the restore are the ones compared
        // with expectedLog.
        vendrosil::test::LogCapture log;
        const auto restored = restoreEventQueueFromFile(file);
        EXPECT_EQ(restored.size(), c.expectedEvents);
        EXPECT_EQ(log.lines, c.expectedLog);

        // Only the "entries without attributes" case restores events, and each of them must hold
        // the default values.
        for (const auto& event : restored)
        {
            EXPECT_EQ(event.name, "");
            EXPECT_EQ(event.eventType, 0);
            EXPECT_EQ(event.timestamp, 0u);
            EXPECT_EQ(event.parameters.size(), 0);
            EXPECT_EQ(event.userProperties.size(), 0);
        }
    }
}

TEST(SavedEvents, TextThatIsNotJsonIsLoggedOnTwoLines)
{
    TemporaryFolder temporary;
    const auto file = temporary.folder.getChildFile("events.json");
    ASSERT_TRUE(file.create().wasOk() && file.replaceWithText("this is not json"));

    vendrosil::test::LogCapture log;
    EXPECT_TRUE(restoreEventQueueFromFile(file).empty());
    // The first line is the fixed message. Only the presence of a second line is checked, not its
    // text.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0], "Failed to parse events");
    EXPECT_FALSE(log.lines[1].empty());
}

TEST(SavedEvents, ReadsOddValuesAsTheProtocolRequires)
{
    TemporaryFolder temporary;
    const auto file = temporary.folder.getChildFile("events.json");
    ASSERT_TRUE(file.create().wasOk());
    ASSERT_TRUE(file.replaceWithText(R"({"events": [{
        "name": "x", "eventType": 3, "timestamp": 4294967301,
        "parameters": [{"key": "Id", "value": "1"}, {"key": "ID", "value": "2"}, {"value": "no key"}],
        "userID": null, "userProperties": null}]})"));

    const auto restored = restoreEventQueueFromFile(file);
    ASSERT_EQ(restored.size(), 1u);
    const auto& event = restored[0];
    EXPECT_EQ(event.eventType, 3);
    // 4294967301 − 4294967296 = 5.
    EXPECT_EQ(event.timestamp, 5u); // modulo 2^32
    ASSERT_EQ(event.parameters.size(), 2);
    // The keys "Id" and "ID" land in the same case-insensitive slot: the first spelling is kept
    // and the later value "2" replaces "1".
    EXPECT_EQ(event.parameters.getAllKeys()[0], "Id");
    EXPECT_EQ(event.parameters["id"], "2");
    // An entry with no key is stored under the empty key, so it is not dropped.
    EXPECT_EQ(event.parameters[""], "no key");
    EXPECT_EQ(event.userID, "");
    EXPECT_EQ(event.userProperties.size(), 0);
}

TEST(SavedEvents, AppendingKeepsTheEventsAlreadyInTheFile)
{
    TemporaryFolder temporary;
    const auto file = temporary.folder.getChildFile("events.json");

    // The first append creates the file, and the second append adds its event after the two
    // already there.
    ASSERT_TRUE(appendEventQueueToFile(file, {makeEvent("eq-1", 0), makeEvent("eq-2", 0)}).wasOk());
    ASSERT_TRUE(appendEventQueueToFile(file, {makeEvent("comp-1", 0)}).wasOk());

    EXPECT_THAT(strings(namesOf(restoreEventQueueFromFile(file))), testing::ElementsAre("eq-1", "eq-2", "comp-1"));
}

TEST(SavedEvents, AppendingToAFileThatDoesNotParseKeepsTheNewQueue)
{
    TemporaryFolder temporary;
    const auto file = temporary.folder.getChildFile("events.json");
    // The existing text does not parse, so appending cannot keep it. The new queue must still be
    // written.
    ASSERT_TRUE(file.create().wasOk() && file.replaceWithText("{ broken"));

    ASSERT_TRUE(appendEventQueueToFile(file, {makeEvent("kept", 0)}).wasOk());
    EXPECT_THAT(strings(namesOf(restoreEventQueueFromFile(file))), testing::ElementsAre("kept"));
}

TEST(SavedEvents, AFailedWriteIsReported)
{
    TemporaryFolder temporary;
    // A regular file stands in the folder's place, so the path below it cannot be created and the
    // write has to fail.
    const auto blocker = temporary.folder.getChildFile("blocker");
    ASSERT_TRUE(blocker.create().wasOk());
    const auto file = blocker.getChildFile("events.json");

    const auto result = saveEventQueueToFile(file, {makeEvent("lost", 0)});
    EXPECT_TRUE(result.failed());
    // The error message names the full path that could not be written.
    EXPECT_EQ(result.getErrorMessage(), "Failed to write Json to disk at path " + file.getFullPathName());
}
