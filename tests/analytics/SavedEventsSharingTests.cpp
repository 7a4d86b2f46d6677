// "events.json" is shared by every process of both plug-ins: a take cut short by a stop puts back
// what it did not restore, a take left behind by a process that died is picked up, and saves from
// several processes at once all land.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analytics/CountlyDestination.h"
#include "analytics/CountlyEvent.h"
#include "analytics/SavedEvents.h"
#include "tests/analytics/CountlyTestServer.h"
#include "tests/analytics/CountlyTestSupport.h"
#include "tests/analytics/JsonLogCapture.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <iostream>
#include <map>

using namespace vendrosil::analytics;
using namespace vendrosil::analytics::test;

namespace
{
constexpr int deliveryTimeout = 10000;

/** Events as an instance logs them, numbered. */
AnalyticsEventQueue numberedEvents(const juce::String& prefix, int count)
{
    AnalyticsEventQueue queue;

    for (int i = 0; i < count; ++i)
    {
        const auto name = prefix + juce::String(i);
        const auto event = CountlyEvent(name)
                               .withSegmentation("id", "4f0c3d52-5f0e-4a55-9d8e-0b6a3c1f2e7d")
                               .withSegmentation("host-description", "Some Host")
                               .withSegmentation("plugin-format", "VST3")
                               .withSegmentation("name", "Vesk2EQ");
        queue.push_back(makeEvent(name, 0, event.asTags()));
    }

    return queue;
}

std::vector<juce::String> namesOf(const AnalyticsEventQueue& queue)
{
    std::vector<juce::String> names;

    for (const auto& event : queue)
        names.push_back(event.name);

    return names;
}

/** Every event still on disk: "events.json" and any taken files. */
std::vector<juce::String> namesOnDisk(const juce::File& folder)
{
    std::vector<juce::String> names;

    for (const auto& file : folder.findChildFiles(juce::File::findFiles, false, "events.json*"))
        for (auto& name : namesOf(restoreEventQueueFromFile(file)))
            names.push_back(std::move(name));

    return names;
}

std::vector<juce::String> deliveredNames(const CountlyTestServer& server)
{
    std::vector<juce::String> names;

    for (const auto& request : server.getDeliveredRequests())
    {
        const auto events = juce::JSON::parse(request.getParameter("events"));

        for (int i = 0; i < events.size(); ++i)
            names.push_back(events[i]["key"].toString());
    }

    return names;
}

std::map<juce::String, int> countsOf(const std::vector<juce::String>& names)
{
    std::map<juce::String, int> counts;

    for (const auto& name : names)
        ++counts[name];

    return counts;
}

class SavedEventsSharingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(folder().createDirectory().wasOk());
    }

    std::unique_ptr<CountlyDestination> makeDestination()
    {
        return std::make_unique<CountlyDestination>(folder(), *user, testAppKey, server.getUrl(), testSalt);
    }

    /** Destroys the destination as an instance's end does; returns how long the stop took. */
    double stop(std::unique_ptr<CountlyDestination>& destination)
    {
        vendrosil::test::LogCapture log;
        const auto started = juce::Time::getMillisecondCounterHiRes();
        destination.reset();
        const auto milliseconds = juce::Time::getMillisecondCounterHiRes() - started;
        EXPECT_THAT(log.lines, testing::Not(testing::Contains(testing::HasSubstr("killing thread"))));
        return milliseconds;
    }

    juce::File folder() const { return temporary.folder.getChildFile("Analytics"); }
    juce::File savedEventsFile() const { return folder().getChildFile("events.json"); }
    juce::File takenFile() const { return folder().getChildFile("events.json." + juce::Uuid().toString() + ".taken"); }

    TemporaryFolder temporary;
    std::unique_ptr<CountlyUser> user = std::make_unique<CountlyUser>(folder());
    CountlyTestServer server{testAppKey, testSalt};
};
} // namespace

// A user offline long enough has a large file. An instance that goes at once must neither be
// killed in the middle of reading it nor lose it; the next one sends it.
TEST_F(SavedEventsSharingTest, ALargeFileSurvivesAnInstanceDestroyedAtOnce)
{
    constexpr int count = 100000;
    const auto saved = numberedEvents("saved-", count);
    ASSERT_TRUE(saveEventQueueToFile(savedEventsFile(), saved).wasOk());
    const auto original = savedEventsFile().loadFileAsString();
    std::cout << "[ file     ] " << count << " events: " << savedEventsFile().getSize() << " bytes\n";

    server.setReply(CountlyTestServer::Reply::error);
    auto first = makeDestination();
    const auto firstStop = stop(first);
    std::cout << "[ stop     ] destroyed at once: " << juce::roundToInt(firstStop) << " ms\n";
    RecordProperty("stopMillisecondsAtOnce", juce::roundToInt(firstStop));

    EXPECT_EQ(savedEventsFile().loadFileAsString(), original) << "put back as it was: shape, order, line ends";
    EXPECT_EQ(folder().findChildFiles(juce::File::findFiles, false, "*.taken").size(), 0);

    // The next instance sends some of it; its stop cuts a request off before the server answers.
    server.setReply(CountlyTestServer::Reply::success);
    auto second = makeDestination();
    ASSERT_TRUE(waitUntil([&] { return server.getDeliveredRequests().size() >= 2; }, 6 * deliveryTimeout));
    server.setReply(CountlyTestServer::Reply::noReply);
    const auto before = server.getNumRequests();
    ASSERT_TRUE(server.waitForRequests(before + 1, deliveryTimeout));
    const auto secondStop = stop(second);
    std::cout << "[ stop     ] while sending: " << juce::roundToInt(secondStop) << " ms\n";

    const auto delivered = deliveredNames(server);
    EXPECT_GE(delivered.size(), 40u);

    auto everywhere = delivered;
    const auto onDisk = namesOnDisk(folder());
    everywhere.insert(everywhere.end(), onDisk.begin(), onDisk.end());
    const auto counts = countsOf(everywhere);
    ASSERT_EQ(counts.size(), size_t(count)) << "every event is delivered or still saved";

    for (const auto& [name, times] : counts)
        ASSERT_EQ(times, 1) << name << " once, either delivered or saved";

    // The order of what is left is the order it was saved in.
    EXPECT_EQ(namesOf(restoreEventQueueFromFile(savedEventsFile())).front(), "saved-" + juce::String(delivered.size()));
}

// The reader of a taken file marks it while it works; once its process is gone, the mark is gone
// with it, and the next start sends the file, before the newer "events.json".
TEST_F(SavedEventsSharingTest, ATakenFileIsPickedUpOnceItsReaderIsGone)
{
    const auto leftOver = takenFile();
    ASSERT_TRUE(saveEventQueueToFile(leftOver, numberedEvents("left-", 3)).wasOk());
    ASSERT_TRUE(saveEventQueueToFile(savedEventsFile(), numberedEvents("newer-", 2)).wasOk());

    // A live reader elsewhere: its file is not taken from it.
    const auto held = ::open(leftOver.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    {
        auto destination = makeDestination();
        ASSERT_TRUE(waitUntil([&] { return deliveredNames(server).size() >= 2; }, deliveryTimeout));
        juce::Thread::sleep(500); // the server records a request before it answers; let the answer land
        stop(destination);
    }
    EXPECT_THAT(deliveredNames(server), testing::ElementsAre("newer-0", "newer-1"));
    EXPECT_TRUE(leftOver.existsAsFile());

    ::close(held); // the reader's process ends
    server.clearRequests();
    {
        auto destination = makeDestination();
        ASSERT_TRUE(waitUntil([&] { return deliveredNames(server).size() >= 3; }, deliveryTimeout));
        juce::Thread::sleep(500);
        stop(destination);
    }
    EXPECT_THAT(deliveredNames(server), testing::ElementsAre("left-0", "left-1", "left-2"));
    EXPECT_EQ(folder().findChildFiles(juce::File::findFiles, false, "events.json*").size(), 0);
}

// Cut short in its second file, a take hands over the first file's events, deletes that file and
// puts the second back byte for byte.
TEST_F(SavedEventsSharingTest, ATakeCutShortPutsBackWhatItDidNotRestore)
{
    ASSERT_TRUE(saveEventQueueToFile(takenFile(), numberedEvents("older-", 4)).wasOk());
    ASSERT_TRUE(saveEventQueueToFile(savedEventsFile(), numberedEvents("newer-", 6)).wasOk());
    const auto newer = savedEventsFile().loadFileAsString();

    // Stops at the third event of the second file.
    bool restoring = false;
    int checks = 0;
    AnalyticsEventQueue restored;
    {
        SavedEventsTake take(savedEventsFile(), [&] { return restoring && ++checks > 4 + 2; });
        restoring = true;
        EXPECT_EQ(take.getNumTakenFiles(), 2);
        EXPECT_FALSE(savedEventsFile().exists()) << "moved aside while it is read";
        restored = take.restore();
    }

    EXPECT_THAT(namesOf(restored), testing::ElementsAre("older-0", "older-1", "older-2", "older-3"));
    EXPECT_EQ(savedEventsFile().loadFileAsString(), newer);
    EXPECT_EQ(folder().findChildFiles(juce::File::findFiles, false, "*.taken").size(), 0);
}

// A save that meets a new "events.json" while a cut-short take is put back leaves the taken file
// for the next start rather than dropping either.
TEST_F(SavedEventsSharingTest, APutBackThatFindsANewFileLeavesItsFileForTheNextStart)
{
    ASSERT_TRUE(saveEventQueueToFile(savedEventsFile(), numberedEvents("taken-", 3)).wasOk());
    {
        bool restoring = false;
        SavedEventsTake take(savedEventsFile(), [&] { return restoring; }); // stops at the first event
        restoring = true;
        ASSERT_EQ(take.getNumTakenFiles(), 1);
        ASSERT_TRUE(storeEventQueue(savedEventsFile(), numberedEvents("saved-", 2)).wasOk());
        EXPECT_TRUE(take.restore().empty());
    }

    EXPECT_THAT(namesOf(restoreEventQueueFromFile(savedEventsFile())), testing::ElementsAre("saved-0", "saved-1"));
    SavedEventsTake next(savedEventsFile(), [] { return false; });
    EXPECT_THAT(namesOf(next.restore()), testing::ElementsAre("taken-0", "taken-1", "taken-2", "saved-0", "saved-1"));
}

// Two hosts (or a host and its scanner) stopping together: each process saves its own events
// many times over while the other does the same. Every event of both must be in the file once.
TEST_F(SavedEventsSharingTest, SavesFromTwoProcessesAtOnceKeepBothSets)
{
    constexpr int rounds = 40;
    const auto file = savedEventsFile();

    const auto saveInChild = [&](const juce::String& prefix)
    {
        const auto child = ::fork();

        if (child == 0)
        {
            bool allSaved = true;

            for (int round = 0; round < rounds; ++round)
                allSaved =
                    storeEventQueue(file, numberedEvents(prefix + juce::String(round) + "-", 2)).wasOk() && allSaved;

            ::_exit(allSaved ? 0 : 1);
        }

        return child;
    };

    const auto equaliser = saveInChild("eq-");
    const auto compressor = saveInChild("comp-");
    ASSERT_GT(equaliser, 0);
    ASSERT_GT(compressor, 0);

    for (const auto child : {equaliser, compressor})
    {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    const auto counts = countsOf(namesOnDisk(folder()));
    EXPECT_EQ(counts.size(), size_t(2 * rounds * 2));

    for (const auto& [name, times] : counts)
        EXPECT_EQ(times, 1) << name;
}
