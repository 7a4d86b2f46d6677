/*
 * Tests the Countly analytics destination at two levels. First, the pure steps: building the input
 * URL, signing with a checksum and encoding batches into form parameters. Second, end-to-end
 * delivery to a local CountlyTestServer, which checks the app key, device id and checksum and can
 * be told to fail, stay silent or trickle its reply. The fixture starts the server before each
 * test and builds destinations over one temporary Analytics folder and one CountlyUser, so
 * destinations in a test share the saved-events file. Most tests poll with waitUntil or
 * waitForRequests, because sending, retrying and saving happen on the destination's own thread.
 * The last test uses a raw socket to show that the test server itself rejects malformed requests.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analytics/CountlyDestination.h"
#include "analytics/CountlyEvent.h"
#include "analytics/SavedEvents.h"
#include "shell/PluginIdentity.h"
#include "tests/analytics/CountlyTestServer.h"
#include "tests/analytics/CountlyTestSupport.h"
#include "tests/analytics/JsonLogCapture.h"

#include <juce_cryptography/juce_cryptography.h>

#include <iostream>

using namespace vendrosil::analytics;
using namespace vendrosil::analytics::test;
using testing::ElementsAre;

namespace
{
// Milliseconds any single wait may take before the test fails; the tests that send many batches or
// wait out timeouts allow three times this.
constexpr int deliveryTimeout = 10000;

class CountlyDestinationTest : public testing::Test
{
protected:
    // A fatal failure here skips the test body, so no test runs against a server that could not
    // bind.
    void SetUp() override { ASSERT_TRUE(server.start()); }

    // The default salt matches the fixture server's, so checksums verify; tests pass a different
    // salt to provoke rejection. Every destination made here shares folder() and *user, so a
    // second one reads what an earlier one saved.
    std::unique_ptr<CountlyDestination> makeDestination(const juce::String& salt = testSalt)
    {
        return std::make_unique<CountlyDestination>(folder(), *user, testAppKey, server.getUrl(), salt);
    }

    juce::File folder() const { return temporary.folder.getChildFile("Analytics"); }
    // The file a stopped destination writes its unsent queue to, and which a new destination reads
    // and deletes on start.
    juce::File savedEventsFile() const { return folder().getChildFile("events.json"); }

    /** The names of the custom events of every accepted request, in the order they arrived. */
    juce::StringArray deliveredEventNames() const
    {
        juce::StringArray names;

        // Only accepted requests are read, so rejected attempts that are retried do not show up,
        // while an event delivered twice would appear twice.
        for (const auto& request : server.getDeliveredRequests())
        {
            // A request without an events parameter parses to a void var, whose size is 0, so it
            // adds no names.
            const auto events = juce::JSON::parse(request.getParameter("events"));

            for (int i = 0; i < events.size(); ++i)
                names.add(events[i]["key"].toString());
        }

        return names;
    }

    // Members are built in declaration order, so the temporary folder exists before user is
    // constructed from folder().
    TemporaryFolder temporary;
    std::unique_ptr<CountlyUser> user = std::make_unique<CountlyUser>(folder());
    // Built with the same app key and salt as makeDestination's defaults, so default requests pass
    // every server check.
    CountlyTestServer server{testAppKey, testSalt};
};

// For example, eventNames(3, "x") gives "x0", "x1", "x2"; the default prefix gives "event-0" and
// onward.
juce::StringArray eventNames(int count, const juce::String& prefix = "event-")
{
    juce::StringArray names;

    for (int i = 0; i < count; ++i)
        names.add(prefix + juce::String(i));

    return names;
}
} // namespace

TEST(CountlyProtocol, InputUrlIsTheServerAddressFollowedBySlashI)
{
    struct Case
    {
        const char* server;
        const char* expected;
    };

    // Any number of trailing slashes collapses to one before "i" is appended, a path prefix such
    // as "/countly" is kept, and a query is dropped.
    for (const auto& c : {Case{"https://stats.example", "https://stats.example/i"},
                          Case{"https://stats.example/", "https://stats.example/i"},
                          Case{"https://stats.example///", "https://stats.example/i"},
                          Case{"http://127.0.0.1:8080/countly/", "http://127.0.0.1:8080/countly/i"},
                          Case{"https://stats.example/?a=b", "https://stats.example/i"}})
    {
        SCOPED_TRACE(c.server);
        EXPECT_EQ(getCountlyInputUrl(juce::URL(c.server)).toString(true), c.expected);
    }
}

TEST(CountlyProtocol, ChecksumCoversTheBodyBeforeItFollowedByTheSalt)
{
    auto url =
        juce::URL("https://stats.example/i").withParameter("app_key", "k").withParameter("events", "[{\"a\":1}]");
    // Captured before signing, so the expected text excludes the checksum parameter itself.
    const auto body = url.toString(true).fromFirstOccurrenceOf("?", false, false);
    appendChecksum256(url, "salt");

    const auto expectedText = body + "salt";
    // The checksum is SHA-256 over the encoded parameter text after '?' followed directly by the
    // salt, with no separator.
    const auto expected = juce::SHA256(expectedText.toRawUTF8(), expectedText.getNumBytesAsUTF8()).toHexString();
    EXPECT_EQ(url.getParameterNames().strings.getLast(), "checksum256");
    EXPECT_EQ(url.getParameterValues().strings.getLast(), expected);
    // 64 lowercase hex digits: 32 bytes of SHA-256 output.
    EXPECT_EQ(expected.length(), 64);
    EXPECT_EQ(expected, expected.toLowerCase());
}

TEST_F(CountlyDestinationTest, EncodesSessionEventsInTheOrderTheBatchFirstProducedThem)
{
    const auto destination = makeDestination();
    // Event types 1, 3 and 2 with empty names; none of them produces an events parameter.
    const juce::Array<AnalyticsEvent> batch{makeEvent({}, 1), makeEvent({}, 3, pairs({{"session_duration", "60"}})),
                                            makeEvent({}, 2, pairs({{"session_duration", "7"}}))};

    const auto parameters = destination->encodeEvents(batch);
    // Each key keeps the position where it first appeared: session_duration is placed by the
    // type-3 event, but its value is the 7 carried by the type-2 event, not 60.
    EXPECT_THAT(strings(parameters.getAllKeys()), ElementsAre("sdk_version", "app_key", "device_id", "begin_session",
                                                              "metrics", "session_duration", "end_session"));
    EXPECT_EQ(parameters["sdk_version"], "16.02");
    EXPECT_EQ(parameters["app_key"], testAppKey);
    EXPECT_EQ(parameters["device_id"], user->getUserId());
    EXPECT_EQ(parameters["begin_session"], "1");
    EXPECT_EQ(parameters["session_duration"], "7");
    EXPECT_EQ(parameters["end_session"], "1");
    EXPECT_EQ(parameters["metrics"], getMetrics()["metrics"]);
    // Metrics go into a single form field, so their JSON must stay on one line.
    EXPECT_FALSE(parameters["metrics"].containsChar('\n'));
}

TEST_F(CountlyDestinationTest, EncodesCustomEventsAsOneJsonArrayAndDropsUnknownTypes)
{
    const auto destination = makeDestination();
    // Only the type-0 events are expected to be encoded; types 5 and -1 are dropped silently.
    const juce::Array<AnalyticsEvent> batch{
        makeEvent("first", 0, pairs({{"timestamp", "1700000000"}, {"count", "1"}, {"_seg_id", "a"}})),
        makeEvent("odd", 5), makeEvent("second", 0, pairs({{"timestamp", "1700000001"}, {"count", "2"}})),
        makeEvent("odder", -1)};

    const auto parameters = destination->encodeEvents(batch);
    EXPECT_THAT(strings(parameters.getAllKeys()), ElementsAre("sdk_version", "app_key", "device_id", "events"));
    // The "_seg_" prefix is stripped, so "_seg_id" becomes segmentation key "id"; an event without
    // segment tags gets a null segmentation, not an empty object.
    EXPECT_EQ(parameters["events"],
              "[{\"key\": \"first\", \"count\": 1, \"timestamp\": 1700000000, \"segmentation\": {\"id\": \"a\"}},"
              "{\"key\": \"second\", \"count\": 2, \"timestamp\": 1700000001, \"segmentation\": null}]");

    // When nothing encodable is left, the events key is left out entirely rather than sent as an
    // empty array.
    const auto onlyUnknown = destination->encodeEvents({makeEvent("odd", 5), makeEvent("odder", -1)});
    EXPECT_THAT(strings(onlyUnknown.getAllKeys()), ElementsAre("sdk_version", "app_key", "device_id"));
}

TEST_F(CountlyDestinationTest, SendsUserDetailsOnlyWhileTheUserHasProperties)
{
    const auto destination = makeDestination();
    // The user has no properties yet, so user_details must be absent.
    EXPECT_FALSE(destination->generateStandardData().containsKey("user_details"));

    user->setProperty("tier", "pro");
    // The property set on the shared user is seen at once, because the destination reads it
    // through the reference it was given.
    const auto parameters = destination->generateStandardData();
    EXPECT_THAT(strings(parameters.getAllKeys()), ElementsAre("sdk_version", "app_key", "device_id", "user_details"));
    EXPECT_EQ(parameters["user_details"], "{\"custom\": {\"tier\": \"pro\"}}");
}

// Posts through the real stack: the server sees the form body exactly as it was signed. A client
// whose POST body arrives shifted (as with JUCE's own Linux socket code) fails the checksum and
// the parameter names here.
TEST_F(CountlyDestinationTest, ABatchArrivesAsOnePostThatPassesTheServerChecks)
{
    const auto destination = makeDestination();
    destination->logEvent(makeEvent({}, 1));
    destination->logEvent(makeEvent({}, 3, pairs({{"session_duration", "60"}})));
    destination->logEvent(makeEvent({}, 2, pairs({{"session_duration", "5"}})));
    // The segment value contains a space, '&' and '=', so form encoding must escape them for the
    // value to survive as a single parameter.
    destination->logEvent(
        makeEvent("instance-start", 0, pairs({{"timestamp", "1700000000"}, {"_seg_name", "a b&c=d"}})));

    // Waiting for the first accepted request, then counting every request: exactly one means the
    // four events were neither split into several requests nor retried.
    ASSERT_TRUE(waitUntil([&] { return !server.getDeliveredRequests().empty(); }, deliveryTimeout));
    const auto requests = server.getRequests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& request = requests[0];

    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/i");
    EXPECT_TRUE(request.appKeyValid);
    EXPECT_TRUE(request.deviceIdValid);
    EXPECT_TRUE(request.checksumValid);
    EXPECT_TRUE(request.headers["Content-Type"].startsWith("application/x-www-form-urlencoded"));
    EXPECT_THAT(strings(request.getParameterNames()),
                ElementsAre("sdk_version", "app_key", "device_id", "begin_session", "metrics", "session_duration",
                            "end_session", "events", "checksum256"));
    EXPECT_EQ(request.getParameter("session_duration"), "5");
    EXPECT_EQ(request.getParameter("device_id"), user->getUserId());
    EXPECT_EQ(juce::JSON::parse(request.getParameter("events"))[0]["segmentation"]["name"].toString(), "a b&c=d");
    EXPECT_EQ(juce::JSON::parse(request.getParameter("metrics"))["_app_version"].toString(),
              vendrosil::getProjectVersion());
}

TEST_F(CountlyDestinationTest, WithoutASaltRequestsCarryNoChecksum)
{
    // A second server with an empty salt, so it accepts unsigned requests.
    CountlyTestServer saltless{testAppKey, {}};
    ASSERT_TRUE(saltless.start());
    const auto destination =
        std::make_unique<CountlyDestination>(folder(), *user, testAppKey, saltless.getUrl(), juce::String());
    destination->logEvent(makeEvent("plain", 0));

    ASSERT_TRUE(waitUntil([&] { return saltless.getNumRequests() > 0; }, deliveryTimeout));
    const auto request = saltless.getRequests().front();
    EXPECT_TRUE(request.accepted);
    EXPECT_FALSE(request.hasParameter("checksum256"));
}

TEST_F(CountlyDestinationTest, ARequestWithTheWrongSaltIsRejectedAndKeptForRetry)
{
    const auto destination = makeDestination("zyxwvutsrqponmlkjihgfedcbazy");
    destination->logEvent(makeEvent("signed", 0));

    // The server rejects the mismatched checksum, so at least two requests show that the
    // destination retried rather than dropped the batch.
    ASSERT_TRUE(server.waitForRequests(2, deliveryTimeout));
    for (const auto& request : server.getRequests())
    {
        EXPECT_TRUE(request.hasParameter("checksum256"));
        EXPECT_FALSE(request.checksumValid);
    }
}

TEST_F(CountlyDestinationTest, SendsAtMostTwentyEventsPerBatchInQueueOrder)
{
    const auto destination = makeDestination();
    const auto names = eventNames(45);

    for (const auto& name : names)
        destination->logEvent(makeEvent(name, 0));

    // 45 events need at least three batches, so the wait is three times the usual one.
    ASSERT_TRUE(waitUntil([&] { return deliveredEventNames().size() >= names.size(); }, 3 * deliveryTimeout));

    int largestBatch = 0;
    for (const auto& request : server.getDeliveredRequests())
        largestBatch = juce::jmax(largestBatch, juce::JSON::parse(request.getParameter("events")).size());

    // The batch split depends on timing (for example 20, 20, 5), so only the largest batch is
    // pinned at 20.
    EXPECT_EQ(largestBatch, 20);
    EXPECT_EQ(deliveredEventNames(), names);
}

// Whatever the failure, the same batch goes out again until the server takes it, then nothing
// more: no event is lost and none is delivered twice.
TEST_F(CountlyDestinationTest, RetriesTheSameBatchUntilTheServerReportsSuccess)
{
    struct Case
    {
        const char* description;
        std::function<void(CountlyTestServer&)> failServer;
    };

    const std::vector<Case> cases{
        {"error status", [](auto& s) { s.setReply(CountlyTestServer::Reply::error); }},
        {"200 without success", [](auto& s) { s.setReply(CountlyTestServer::Reply::nonSuccess); }},
        {"success after byte 128", [](auto& s)
         { s.setCustomReply(200, "{\"result\":\"" + juce::String::repeatedString("x", 130) + "success\"}"); }},
        {"empty reply", [](auto& s) { s.setCustomReply(200, {}); }},
        {"error status saying unsuccessful",
         [](auto& s) { s.setCustomReply(500, "{\"result\":\"Request unsuccessful\"}"); }},
        {"redirect status saying success", [](auto& s) { s.setCustomReply(302, "{\"result\":\"Success\"}"); }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.description);
        // The same server serves every case, so earlier requests are cleared and a fresh failure
        // mode is set first.
        server.clearRequests();
        c.failServer(server);

        const auto destination = makeDestination();
        const auto names = eventNames(3, c.description);
        for (const auto& name : names)
            destination->logEvent(makeEvent(name, 0, CountlyEvent(name).asTags()));

        // Three failed attempts before the server is switched to success.
        ASSERT_TRUE(server.waitForRequests(3, deliveryTimeout));
        server.setReply(CountlyTestServer::Reply::success);
        ASSERT_TRUE(waitUntil([&] { return deliveredEventNames().size() >= 3; }, deliveryTimeout));

        const auto requests = server.getRequests();
        // Rejected and accepted requests alike carry identical events text: the batch is resent
        // unchanged, and no new events are mixed in.
        for (const auto& request : requests)
            EXPECT_EQ(request.getParameter("events"), requests.front().getParameter("events"));

        juce::Thread::sleep(1500); // a duplicate would go out within the next batch period
        EXPECT_EQ(deliveredEventNames(), names);
        // The request count taken just after success must not grow during the sleep.
        EXPECT_EQ(server.getNumRequests(), (int)requests.size()) << "nothing after the success";
    }
}

TEST_F(CountlyDestinationTest, AReplyWithSuccessInCapitalsWithin128BytesCounts)
{
    // Upper-case SUCCESS within the first 128 bytes counts, so exactly one request goes out.
    server.setCustomReply(200, "{\"result\":\"SUCCESS\"}");
    const auto destination = makeDestination();
    destination->logEvent(makeEvent("once", 0));

    ASSERT_TRUE(server.waitForRequests(1, deliveryTimeout));
    juce::Thread::sleep(1500);
    EXPECT_EQ(server.getNumRequests(), 1);
}

TEST_F(CountlyDestinationTest, DeliversEverythingOnceAfterTheServerWasDown)
{
    // Started only to obtain a free port and then stopped, so the destination's first attempts are
    // refused.
    CountlyTestServer later{testAppKey, testSalt};
    ASSERT_TRUE(later.start());
    const auto url = later.getUrl();
    later.stop(); // nobody listens on that port for a while

    const auto destination = std::make_unique<CountlyDestination>(folder(), *user, testAppKey, url, testSalt);
    const auto names = eventNames(25);
    for (const auto& name : names)
        destination->logEvent(makeEvent(name, 0));

    // Events sent during this time are refused, so the destination must keep them queued.
    juce::Thread::sleep(2500); // a few refused attempts

    CountlyTestServer recovered{testAppKey, testSalt, url.getPort()};
    ASSERT_TRUE(recovered.start());
    // Counts events rather than requests, since the 25 events can arrive in more than one batch.
    ASSERT_TRUE(waitUntil(
        [&]
        {
            int delivered = 0;
            for (const auto& request : recovered.getDeliveredRequests())
                delivered += juce::JSON::parse(request.getParameter("events")).size();
            return delivered >= names.size();
        },
        deliveryTimeout));

    juce::StringArray delivered;
    for (const auto& request : recovered.getDeliveredRequests())
    {
        const auto events = juce::JSON::parse(request.getParameter("events"));

        for (int i = 0; i < events.size(); ++i)
            delivered.add(events[i]["key"].toString());
    }
    // Exact equality checks order as well as that nothing was lost or repeated.
    EXPECT_EQ(delivered, names);
}

TEST_F(CountlyDestinationTest, StoppingCancelsARequestInFlightAndSavesItsBatch)
{
    // The server takes the request and never answers, so the batch is still in flight when the
    // destination is destroyed.
    server.setReply(CountlyTestServer::Reply::noReply);
    auto destination = makeDestination();
    destination->logEvent(makeEvent("in-flight", 0));
    ASSERT_TRUE(server.waitForRequests(1, deliveryTimeout));

    // Captures log lines during destruction; a "killing thread" line would mean the worker thread
    // did not end within its stop wait.
    vendrosil::test::LogCapture log;
    const auto started = juce::Time::getMillisecondCounterHiRes();
    destination.reset();
    const auto stopMilliseconds = juce::Time::getMillisecondCounterHiRes() - started;
    // Stored in the test report so the stop time can be tracked.
    RecordProperty("stopMilliseconds", static_cast<int>(stopMilliseconds));

    EXPECT_THAT(log.lines, testing::Not(testing::Contains(testing::HasSubstr("killing thread"))));
    // The batch that was in flight is written to the saved-events file, not lost with the
    // cancelled request.
    const auto saved = restoreEventQueueFromFile(savedEventsFile());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved.front().name, "in-flight");
}

// A server that holds the request, or answers one byte a second: the stop cancels the request and
// the thread ends by itself within the stop's wait, never killed, its batch saved.
TEST_F(CountlyDestinationTest, AStopEndsTheThreadWhateverTheServerDoes)
{
    struct Case
    {
        const char* description;
        CountlyTestServer::Reply reply;
        // How long to wait after the request arrives before stopping; for example, 2300 ms into a
        // trickled reply, a couple of bytes have already been received.
        int intoTheRequestMilliseconds;
    };

    double worstStop = 0.0;

    for (const auto& c : {Case{"silent", CountlyTestServer::Reply::noReply, 0},
                          Case{"silent for a while", CountlyTestServer::Reply::noReply, 700},
                          Case{"a byte a second", CountlyTestServer::Reply::trickle, 0},
                          Case{"a byte a second, a few sent", CountlyTestServer::Reply::trickle, 2300}})
    {
        SCOPED_TRACE(c.description);
        server.clearRequests();
        server.setReply(c.reply);
        // Each case must read only its own saved batch, so the file left by the previous case is
        // removed.
        savedEventsFile().deleteFile();

        auto destination = makeDestination();
        destination->logEvent(makeEvent(c.description, 0));
        ASSERT_TRUE(server.waitForRequests(1, deliveryTimeout));
        juce::Thread::sleep(c.intoTheRequestMilliseconds);

        vendrosil::test::LogCapture log;
        const auto started = juce::Time::getMillisecondCounterHiRes();
        destination.reset();
        const auto stopMilliseconds = juce::Time::getMillisecondCounterHiRes() - started;
        worstStop = juce::jmax(worstStop, stopMilliseconds);
        // Printed so the stop time of each case appears in the run output.
        std::cout << "[ stop     ] " << c.description << ": " << juce::roundToInt(stopMilliseconds) << " ms\n";

        EXPECT_THAT(log.lines, testing::Not(testing::Contains(testing::HasSubstr("killing thread"))));
        const auto saved = restoreEventQueueFromFile(savedEventsFile());
        ASSERT_EQ(saved.size(), 1u) << "the batch in flight is kept";
        EXPECT_EQ(saved.front().name, c.description);
    }

    RecordProperty("worstStopMilliseconds", juce::roundToInt(worstStop));
}

// Without a stop, a request to a server that never answers gives up by itself, and the batch goes
// out again.
TEST_F(CountlyDestinationTest, ARequestToASilentServerGivesUpByItself)
{
    server.setReply(CountlyTestServer::Reply::noReply);
    const auto destination = makeDestination();
    destination->logEvent(makeEvent("waiting", 0, CountlyEvent("waiting").asTags()));

    // One event and no stop: three identical requests within thirty seconds show that each attempt
    // timed out on its own and the same batch was resent.
    ASSERT_TRUE(server.waitForRequests(3, 3 * deliveryTimeout));
    for (const auto& request : server.getRequests())
        EXPECT_EQ(request.getParameter("events"), server.getRequests().front().getParameter("events"));
}

TEST_F(CountlyDestinationTest, AStoppedDestinationMakesNoRequest)
{
    const auto destination = makeDestination();
    // Once stopped, sendEvents is expected to return false and createWebStream to return null,
    // with nothing reaching the server.
    destination->stopLoggingEvents();

    EXPECT_FALSE(destination->sendEvents(destination->generateStandardData()));
    EXPECT_FALSE(destination->createWebStream(destination->getInputUrl()));
    juce::Thread::sleep(200);
    EXPECT_EQ(server.getNumRequests(), 0);
}

TEST_F(CountlyDestinationTest, SavedEventsGoOutFirstAndTheFileIsDeleted)
{
    // Error replies keep both events queued, so destroying the first destination at the end of the
    // block saves them.
    server.setReply(CountlyTestServer::Reply::error);
    {
        const auto first = makeDestination();
        first->logEvent(makeEvent("saved-1", 0));
        first->logEvent(makeEvent("saved-2", 0));
        ASSERT_TRUE(server.waitForRequests(1, deliveryTimeout));
    }
    ASSERT_TRUE(savedEventsFile().existsAsFile());

    server.clearRequests();
    server.setReply(CountlyTestServer::Reply::success);
    const auto next = makeDestination();
    // The new event is queued after the saved ones, so the expected order is saved-1, saved-2,
    // new.
    next->logEvent(makeEvent("new", 0));

    ASSERT_TRUE(waitUntil([&] { return deliveredEventNames().size() >= 3; }, deliveryTimeout));
    EXPECT_THAT(strings(deliveredEventNames()), ElementsAre("saved-1", "saved-2", "new"));
    EXPECT_FALSE(savedEventsFile().existsAsFile());
    // The wildcard also catches any leftover file next to events.json whose name begins with it.
    EXPECT_EQ(folder().findChildFiles(juce::File::findFiles, false, "events.json*").size(), 0);
}

// Both plug-ins share the folder: each bundle's destination saves into the same file, and the
// first destination to start afterwards, in either bundle, sends all of it once.
TEST_F(CountlyDestinationTest, QueuesOfTwoBundlesSavedTogetherAreAllSentOnce)
{
    // Both requests are held unanswered, so both batches are in flight when the destinations stop.
    server.setReply(CountlyTestServer::Reply::noReply);
    {
        auto equaliser = makeDestination();
        auto compressor = makeDestination();
        equaliser->logEvent(makeEvent("eq", 0));
        compressor->logEvent(makeEvent("comp", 0));
        ASSERT_TRUE(server.waitForRequests(2, deliveryTimeout));
        // The second reset adds its batch to the file the first one wrote rather than replacing
        // it, as the expected "eq", "comp" shows.
        equaliser.reset();
        compressor.reset();
    }

    std::vector<juce::String> saved;
    for (const auto& event : restoreEventQueueFromFile(savedEventsFile()))
        saved.push_back(event.name);
    EXPECT_THAT(saved, ElementsAre("eq", "comp"));

    server.stop();
    // Restarted on the same port, so the saved events reach the address the new destination is
    // given.
    CountlyTestServer restarted{testAppKey, testSalt, server.getPort()};
    ASSERT_TRUE(restarted.start());
    const auto next = std::make_unique<CountlyDestination>(folder(), *user, testAppKey, restarted.getUrl(), testSalt);

    // No event is logged: this request can only carry the saved file's contents.
    ASSERT_TRUE(restarted.waitForRequests(1, deliveryTimeout));
    juce::Thread::sleep(1500);
    const auto requests = restarted.getDeliveredRequests();
    // Exactly one accepted request holding both events, so the file was sent once and then
    // removed.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(juce::JSON::parse(requests[0].getParameter("events")).size(), 2);
}

TEST_F(CountlyDestinationTest, StoppingWithNothingQueuedLeavesAnExistingFileAlone)
{
    auto destination = makeDestination();
    destination->logEvent(makeEvent("sent", 0));
    // Queue is empty from here, so stopping has nothing of its own to save.
    ASSERT_TRUE(waitUntil([&] { return deliveredEventNames().size() == 1; }, deliveryTimeout));
    juce::Thread::sleep(500); // the server records a request before it answers; let the answer land

    // Stands in for a file another bundle wrote into the shared folder.
    ASSERT_TRUE(saveEventQueueToFile(savedEventsFile(), {makeEvent("other-bundle", 0)}).wasOk());
    const auto before = savedEventsFile().loadFileAsString();
    destination.reset();
    // Stopping with an empty queue must neither overwrite nor delete the other bundle's file.
    EXPECT_EQ(savedEventsFile().loadFileAsString(), before);
}

TEST_F(CountlyDestinationTest, SavedEventsThatDoNotParseAreLoggedAndDeleted)
{
    ASSERT_TRUE(folder().createDirectory().wasOk());
    // Not valid JSON, so restoring the saved queue fails.
    ASSERT_TRUE(savedEventsFile().replaceWithText("not json"));

    vendrosil::test::LogCapture log;
    {
        const auto destination = makeDestination();
        // The destination deletes the unreadable file on start; the wait ends once it is gone.
        ASSERT_TRUE(waitUntil([&] { return !savedEventsFile().existsAsFile(); }, deliveryTimeout));
    }
    ASSERT_GE(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0], "Failed to parse events");
    // The unreadable content yields no events, so no request is made.
    EXPECT_EQ(server.getNumRequests(), 0);
}

TEST_F(CountlyDestinationTest, ACrashReportGoesOutOnceAheadOfTheNextBatch)
{
    // Error replies keep the batch retrying, which shows whether the crash is resent along with
    // it.
    server.setReply(CountlyTestServer::Reply::error);
    const auto destination = makeDestination();
    vendrosil::JsonElement crash;
    crash.setStringAttribute("_name", "Segmentation fault");
    destination->addCrashEvent(crash);

    // A crash event alone starts no request.
    juce::Thread::sleep(1200);
    EXPECT_EQ(server.getNumRequests(), 0) << "no batch, no crash request";

    destination->logEvent(makeEvent("after-crash", 0));
    ASSERT_TRUE(server.waitForRequests(3, deliveryTimeout));

    const auto requests = server.getRequests();
    EXPECT_THAT(strings(requests[0].getParameterNames()),
                ElementsAre("sdk_version", "app_key", "device_id", "crash", "checksum256"));
    EXPECT_TRUE(requests[0].checksumValid);
    EXPECT_EQ(juce::JSON::parse(requests[0].getParameter("crash"))["_name"].toString(), "Segmentation fault");

    // The crash request failed too, but only the batch is retried.
    for (size_t i = 1; i < requests.size(); ++i)
        EXPECT_FALSE(requests[i].hasParameter("crash")) << "a failed crash request is not repeated";
}

namespace
{
/** Sends one raw HTTP POST and returns the server's reply. */
juce::String postRaw(int port, const juce::String& body, int declaredLength)
{
    // Connects with a 2000 ms timeout and returns an empty string if the connection fails.
    juce::StreamingSocket socket;
    if (!socket.connect("127.0.0.1", port, 2000))
        return {};

    juce::String request;
    // The declared Content-Length may differ from the body's real length, which is how a shifted
    // or truncated body is produced.
    request << "POST /i HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
            << "Content-Length: " << declaredLength << "\r\n\r\n"
            << body;
    socket.write(request.toRawUTF8(), (int)request.getNumBytesAsUTF8());

    juce::MemoryOutputStream reply;
    char buffer[512];
    // Blocking reads continue until the server closes the connection (0) or an error occurs (-1).
    for (int count; (count = socket.read(buffer, sizeof(buffer), true)) > 0;)
        reply.write(buffer, (size_t)count);

    return reply.toString();
}
} // namespace

// The server is the judge of the requests above, so it must reject what a real server rejects:
// among others a body shifted by a stray line end after the headers and cut to the declared length,
// as JUCE's own socket code on Linux sends it.
TEST(CountlyTestServerChecks, AcceptsOnlyRequestsThatACountlyServerAccepts)
{
    CountlyTestServer server{testAppKey, testSalt};
    ASSERT_TRUE(server.start());

    const auto signedBody = [](const juce::String& body)
    { return body + "&checksum256=" + CountlyTestServer::computeChecksum(body, testSalt).toUpperCase(); };
    const juce::String valid = juce::String("sdk_version=16.02&app_key=") + testAppKey + "&device_id=d-1";
    const auto good = signedBody(valid);

    struct Case
    {
        const char* description;
        juce::String body;
        int declaredLength;
        bool accepted;
    };

    const std::vector<Case> cases{
        {"valid, checksum in capitals", good, (int)good.length(), true},
        {"shifted by a line end", "\r\n" + good.dropLastCharacters(2), (int)good.length(), false},
        {"wrong app key", signedBody("sdk_version=16.02&app_key=x&device_id=d-1"), -1, false},
        {"no device id", signedBody(juce::String("sdk_version=16.02&app_key=") + testAppKey), -1, false},
        {"no checksum", valid, (int)valid.length(), false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.description);
        server.clearRequests();
        // A declaredLength of -1 means the body's own length.
        const auto length = c.declaredLength >= 0 ? c.declaredLength : (int)c.body.length();
        const auto reply = postRaw(server.getPort(), c.body, length);

        ASSERT_EQ(server.getNumRequests(), 1);
        EXPECT_EQ(server.getRequests()[0].accepted, c.accepted);
        // The reply text must report success exactly when the server accepted the request.
        EXPECT_EQ(reply.containsIgnoreCase("success"), c.accepted) << reply;
    }

    server.clearRequests();
    postRaw(server.getPort(), "\r\n" + good.dropLastCharacters(2), good.length());
    // The stray CRLF becomes part of the first parameter's name, which is why the app-key and
    // checksum checks fail.
    EXPECT_EQ(server.getRequests()[0].parameters.front().first, "\r\nsdk_version");
}
