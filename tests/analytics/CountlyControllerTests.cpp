/*
 * Tests CountlyController with a spy destination added to the bundle's shared analytics object and
 * a local Countly test server: device identity persistence, sessions under suspension,
 * whole-second session durations, single-fire events, star rating segmentation, one Countly
 * destination shared by live controllers, silence while suspended, saved events resent after a
 * restart, and crash reports. The spy sees each event on the calling thread as it is logged, while
 * delivery is checked by polling what the server received. Each test uses its own temporary folder
 * as the data directory.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analytics/CountlyController.h"
#include "analytics/CountlyDestination.h"
#include "analytics/Metrics.h"
#include "analytics/SavedEvents.h"
#include "shell/PluginIdentity.h"
#include "tests/analytics/CountlyTestServer.h"
#include "tests/analytics/CountlyTestSupport.h"

using namespace vendrosil::analytics;
using namespace vendrosil::analytics::test;
using testing::ElementsAre;

namespace
{
// Generous because delivery passes through the destination and an HTTP round trip, which a loaded
// machine can slow.
constexpr int deliveryTimeout = 10000;

/** Sees every event the bundle's analytics object hands out, on the calling thread. */
struct SpyDestination : juce::AnalyticsDestination
{
    // Copies each event so its fields can be checked after the controller has moved on.
    void logEvent(const AnalyticsEvent& event) override { events.push_back(event); }
    std::vector<AnalyticsEvent> events;
};

// Live controllers share one Countly destination; with every controller destroyed the count must
// be zero.
int countlyDestinationCount()
{
    int count = 0;

    for (auto* destination : getAnalytics()->getDestinations())
        count += dynamic_cast<CountlyDestination*>(destination) != nullptr ? 1 : 0;

    return count;
}

class CountlyControllerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start());
        spy = new SpyDestination();
        // The analytics object takes ownership of the spy, so the fixture never deletes it itself.
        getAnalytics()->addDestination(spy);
    }

    void TearDown() override
    {
        // removeObject on the owned destination list deletes the spy, and suspension is cleared so
        // the next test starts with the shared object live.
        getAnalytics()->getDestinations().removeObject(spy);
        getAnalytics()->setSuspended(false);
        EXPECT_EQ(countlyDestinationCount(), 0) << "a test left a controller alive";
    }

    // startSuspended true stands for an instance with no consent yet; everything else points at
    // the test server and this test's folder.
    CountlyController::Settings settings(bool startSuspended = false) const
    {
        CountlyController::Settings result;
        result.serverUrl = server.getUrl();
        result.appKey = testAppKey;
        result.dataDirectory = folder();
        result.startSuspended = startSuspended;
        result.checksumSalt = testSalt;
        return result;
    }

    juce::File folder() const { return temporary.folder.getChildFile("Vendrosil").getChildFile("Analytics"); }

    juce::StringArray deliveredEventNames() const
    {
        juce::StringArray names;

        // Each delivered request carries a JSON array of events; names are collected in delivery
        // order across requests.
        for (const auto& request : server.getDeliveredRequests())
        {
            const auto events = juce::JSON::parse(request.getParameter("events"));

            for (int i = 0; i < events.size(); ++i)
                names.add(events[i]["key"].toString());
        }

        return names;
    }

    TemporaryFolder temporary;
    CountlyTestServer server{testAppKey, testSalt};
    SpyDestination* spy = nullptr; // owned by the analytics object
};
} // namespace

TEST_F(CountlyControllerTest, CreatesTheDeviceIdentifierEvenWhenStartedSuspended)
{
    juce::String identifier;
    {
        const CountlyController controller(settings(true));
        identifier = controller.getUser().getUserId();
        // The identifier file is written even while suspended, and a later controller on the same
        // folder reads it back instead of making a new one.
        EXPECT_EQ(folder().getChildFile("user.id").loadFileAsString(), identifier);
    }

    const CountlyController again(settings());
    EXPECT_EQ(again.getUser().getUserId(), identifier);
}

TEST_F(CountlyControllerTest, SessionsFollowSuspension)
{
    CountlyController controller(settings(true));

    // While suspended a session request is ignored and nothing reaches the spy.
    controller.setSessionRunning(true);
    EXPECT_FALSE(controller.getSessionRunning());
    EXPECT_TRUE(spy->events.empty());

    controller.setSuspended(false);
    controller.setSessionRunning(true);
    // Asked twice, yet one begin event is logged: type 1, no name, no parameters, carrying the
    // user id.
    controller.setSessionRunning(true);
    EXPECT_TRUE(controller.getSessionRunning());
    ASSERT_EQ(spy->events.size(), 1u);
    EXPECT_EQ(spy->events[0].eventType, 1);
    EXPECT_EQ(spy->events[0].name, "");
    EXPECT_EQ(spy->events[0].parameters.size(), 0);
    EXPECT_EQ(spy->events[0].userID, controller.getUser().getUserId());

    // Suspension freezes the session: no end is logged and it keeps running.
    controller.setSuspended(true);
    controller.setSessionRunning(false);
    EXPECT_TRUE(controller.getSessionRunning());
    EXPECT_EQ(spy->events.size(), 1u);

    // After resuming, ending logs one event of type 2 whose only parameter is session_duration.
    controller.setSuspended(false);
    controller.setSessionRunning(false);
    EXPECT_FALSE(controller.getSessionRunning());
    ASSERT_EQ(spy->events.size(), 2u);
    EXPECT_EQ(spy->events[1].eventType, 2);
    EXPECT_THAT(strings(spy->events[1].parameters.getAllKeys()), ElementsAre("session_duration"));
}

TEST_F(CountlyControllerTest, SessionDurationCountsWholeSecondsSinceThePreviousSessionEvent)
{
    CountlyController controller(settings());
    controller.setSessionRunning(true);

    // 1100 ms gives one whole second; the 100 ms left over is cut off, so the immediate second
    // update reports 0.
    juce::Thread::sleep(1100);
    controller.updateDurationSinceLastSessionUpdate();
    EXPECT_EQ(controller.getUpdateSessionParameters()["session_duration"], "1");

    // The fraction cut off above is not carried into the next span.
    controller.updateDurationSinceLastSessionUpdate();
    EXPECT_EQ(controller.getUpdateSessionParameters()["session_duration"], "0");

    controller.setSessionRunning(false);
    // Ending straight afterwards reports the span since the last update, again 0 seconds.
    EXPECT_EQ(spy->events.back().parameters["session_duration"], "0");
}

TEST_F(CountlyControllerTest, SingleFireEventsAreLoggedOncePerIdentifier)
{
    CountlyController controller(settings(true));
    const CountlyEvent event("instance-start");

    // Recorded while suspended too, so it is not logged later for the same identifier.
    EXPECT_TRUE(controller.addSingleFireEvent(event, "start"));
    controller.setSuspended(false);
    EXPECT_FALSE(controller.addSingleFireEvent(event, "start"));
    EXPECT_TRUE(controller.addSingleFireEvent(event, "START"));

    // Only the event for "START" reaches the spy, as a plain event of type 0.
    ASSERT_EQ(spy->events.size(), 1u);
    EXPECT_EQ(spy->events[0].name, "instance-start");
    EXPECT_EQ(spy->events[0].eventType, 0);
}

TEST_F(CountlyControllerTest, StarRatingCarriesItsSegmentationInOrder)
{
    CountlyController controller(settings());
    // No comment and an email address; the keys below come in the order they are added, email
    // last.
    controller.addStarRating(4, {}, "someone@example.org");

    ASSERT_EQ(spy->events.size(), 1u);
    const auto& event = spy->events[0];
    EXPECT_EQ(event.name, "[CLY]_star_rating");
    EXPECT_THAT(strings(event.parameters.getAllKeys()),
                ElementsAre("timestamp", "count", "_seg_rating", "_seg_platform", "_seg_app_version", "_seg_email"));
    EXPECT_EQ(event.parameters["_seg_rating"], "4");
    EXPECT_EQ(event.parameters["_seg_platform"], metrics::getPlatformName());
    EXPECT_EQ(event.parameters["_seg_app_version"], vendrosil::getProjectVersion());
}

// Several instances of a bundle share one destination: each event is sent once, and closing one
// instance neither silences the others nor loses their events.
TEST_F(CountlyControllerTest, LiveControllersShareOneDestinationUntilTheLastIsDestroyed)
{
    auto first = std::make_unique<CountlyController>(settings());
    auto second = std::make_unique<CountlyController>(settings());
    EXPECT_EQ(countlyDestinationCount(), 1);
    // Both controllers share the same user object, so the device identity is one per bundle.
    EXPECT_EQ(&first->getUser(), &second->getUser());

    first->addEvent("from-first");
    ASSERT_TRUE(waitUntil([&] { return deliveredEventNames().size() >= 1; }, deliveryTimeout));

    // Destroying the first leaves the shared destination alive for the second.
    first.reset();
    EXPECT_EQ(countlyDestinationCount(), 1);
    second->addEvent("from-second");
    ASSERT_TRUE(waitUntil([&] { return deliveredEventNames().size() >= 2; }, deliveryTimeout));

    // An extra wait past a batch period lets any duplicate arrive before the final list is
    // compared.
    juce::Thread::sleep(1200);
    EXPECT_THAT(strings(deliveredEventNames()), ElementsAre("from-first", "from-second"));

    second.reset();
    EXPECT_EQ(countlyDestinationCount(), 0);
    // Once the last controller is gone no events file is left on disk.
    EXPECT_FALSE(folder().getChildFile("events.json").exists());
}

TEST_F(CountlyControllerTest, NothingIsSentWhileSuspended)
{
    {
        CountlyController controller(settings(true));
        controller.addEvent("no-consent");
        controller.setSessionRunning(true);
        controller.beginSession(); // even asked directly, the suspended analytics object drops it
        // Long enough for a batch to go out; the server must see no request at all.
        juce::Thread::sleep(1500);
        controller.setSessionRunning(false);
    }

    EXPECT_EQ(server.getNumRequests(), 0);
    EXPECT_FALSE(folder().getChildFile("events.json").exists());
}

TEST_F(CountlyControllerTest, SavedEventsAreSentAtTheNextStartWhateverTheConsent)
{
    // Error replies make delivery fail, so the event is left saved in events.json when the
    // controller is destroyed.
    server.setReply(CountlyTestServer::Reply::error);
    {
        CountlyController controller(settings());
        controller.addEvent("before-restart");
        ASSERT_TRUE(server.waitForRequests(1, deliveryTimeout));
    }
    ASSERT_TRUE(folder().getChildFile("events.json").existsAsFile());

    server.setReply(CountlyTestServer::Reply::success);
    // Started suspended, yet the saved event is still sent and its file removed.
    const CountlyController restarted(settings(true));
    ASSERT_TRUE(waitUntil([&] { return deliveredEventNames().size() >= 1; }, deliveryTimeout));
    juce::Thread::sleep(1200);
    EXPECT_THAT(strings(deliveredEventNames()), ElementsAre("before-restart"));
    EXPECT_FALSE(folder().getChildFile("events.json").exists());
}

TEST_F(CountlyControllerTest, ACrashReportIsHandedToTheSharedDestinationOnce)
{
    const auto crashFile = temporary.folder.getChildFile("crash-log.json");
    ASSERT_TRUE(crashFile.replaceWithText("{\"_name\": \"Abort\"}"));

    CountlyController first(settings());
    const CountlyController second(settings());
    // Handed over through the second controller, after which the file is gone; the first
    // controller's later event then shows the shared destination has delivered, and exactly one
    // request may carry the crash.
    second.sendCrashLogs(crashFile);
    EXPECT_FALSE(crashFile.exists());

    first.addEvent("after-crash");
    ASSERT_TRUE(waitUntil([&] { return deliveredEventNames().size() >= 1; }, deliveryTimeout));
    juce::Thread::sleep(1200);

    int crashRequests = 0;
    for (const auto& request : server.getRequests())
        crashRequests += request.hasParameter("crash") ? 1 : 0;
    EXPECT_EQ(crashRequests, 1);
}
