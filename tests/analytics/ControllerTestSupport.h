#pragma once

// Shared by the analytics controller, crash report and instance analytics tests: a temporary user
// folder, the loopback Countly server the build points at, and readers for what reached it.

#include "analytics/AnalyticsSettings.h"
#include "analytics/Directories.h"
#include "tests/TemporaryHome.h"
#include "tests/analytics/CountlyTestServer.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <iostream>
#include <sstream>

namespace vendrosil::analytics::test
{

/** Points the user's folders at a fresh temporary directory for the whole test program: on Linux
    JUCE's application-data folder is $HOME/.config. Set once, before any test starts a thread. */
class TemporaryHomeEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { home.emplace("vesk-home"); }
    void TearDown() override { home.reset(); }

private:
    std::optional<vesk::testing::TemporaryHome> home;
};

inline juce::File analyticsFolder() { return getUserAnalyticsDirectory(); }
inline juce::File consentFile() { return analyticsFolder().getChildFile("analytics.xml"); }

/** The consent file as another instance writes it. */
inline void writeConsentFile(const juce::String& value)
{
    analyticsFolder().createDirectory();
    consentFile().replaceWithText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Analytics>\r\n"
                                  "  <UserPreferences userConsentsToAnalytics=\"" +
                                      value + "\"/>\r\n</Analytics>\r\n",
                                  false, false, "\r\n");
}

/** Runs the message loop, as the host's would, until the condition holds or time runs out. */
inline bool pumpUntil(const std::function<bool()>& condition, int timeoutMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + juce::uint32(timeoutMilliseconds);

    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    }

    return true;
}

inline void pump(int milliseconds)
{
    pumpUntil([] { return false; }, milliseconds);
}

/** The port of the build's analytics server address when it is http://127.0.0.1:<port>, else 0. */
inline int configuredLoopbackPort()
{
    const auto address = settings::getServerAddress();
    const juce::String prefix = "http://127.0.0.1:";

    if (!address.startsWith(prefix))
        return 0;

    return address.substring(prefix.length()).upToFirstOccurrenceOf("/", false, false).getIntValue();
}

/** One custom event as the server received it. */
struct ReceivedEvent
{
    juce::String key;
    juce::var segmentation;

    juce::String segment(const juce::String& name) const { return segmentation.getProperty(name, {}).toString(); }
};

inline std::vector<ReceivedEvent> eventsIn(const CountlyTestServer::Request& request)
{
    std::vector<ReceivedEvent> events;

    if (const auto parsed = juce::JSON::parse(request.getParameter("events")); auto* array = parsed.getArray())
        for (const auto& event : *array)
            events.push_back({event.getProperty("key", {}).toString(), event.getProperty("segmentation", {})});

    return events;
}

/** Every custom event the server accepted, in the order it received them. */
inline std::vector<ReceivedEvent> acceptedEvents(const CountlyTestServer& server)
{
    std::vector<ReceivedEvent> events;

    for (const auto& request : server.getAcceptedRequests())
        for (auto& event : eventsIn(request))
            events.push_back(std::move(event));

    return events;
}

inline int countEvents(const CountlyTestServer& server, const juce::String& key)
{
    int count = 0;

    for (const auto& event : acceptedEvents(server))
        count += event.key == key ? 1 : 0;

    return count;
}

inline int countRequestsWith(const CountlyTestServer& server, const juce::String& parameter)
{
    int count = 0;

    for (const auto& request : server.getAcceptedRequests())
        count += request.hasParameter(parameter) ? 1 : 0;

    return count;
}

/** A clean analytics folder and the loopback server, started for each test. Tests are skipped
    when the build's server address does not point at loopback. */
class AnalyticsServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        analyticsFolder().deleteRecursively();

        const int port = configuredLoopbackPort();

        if (port == 0)
            GTEST_SKIP() << "configure with -DVESK_ANALYTICS_SERVER_URL=http://127.0.0.1:<port> to run this test";

        server = std::make_unique<CountlyTestServer>(settings::getApplicationKey(), settings::getChecksumSalt(), port);
        ASSERT_TRUE(server->start()) << "cannot listen on 127.0.0.1:" << port;
    }

    void TearDown() override
    {
        if (server != nullptr)
            server->stop();

        analyticsFolder().deleteRecursively();
    }

    std::unique_ptr<CountlyTestServer> server;
};

/** Collects what is written to the debug output (std::cerr on Linux) while it exists. */
class DebugOutputCapture
{
public:
    DebugOutputCapture() : previous(std::cerr.rdbuf(captured.rdbuf())) {}
    ~DebugOutputCapture() { std::cerr.rdbuf(previous); }

    juce::StringArray lines() const
    {
        juce::StringArray result;
        result.addLines(juce::String(captured.str()));
        result.removeEmptyStrings();
        return result;
    }

private:
    std::ostringstream captured;
    std::streambuf* previous;
};

} // namespace vendrosil::analytics::test
