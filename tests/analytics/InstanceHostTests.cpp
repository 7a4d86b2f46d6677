// Instance analytics end to end: the built bundles in a host, the user's folders in a temporary
// directory and the bundles' analytics server address pointing at the loopback test server.

#include "analytics/AnalyticsBuildSettings.h"
#include "tests/analytics/ControllerTestSupport.h"
#include "tests/host/TestHost.h"

#include <gtest/gtest.h>

namespace
{

using namespace vendrosil::analytics::test;
using namespace vesk::testing;

const auto* const homeEnvironment = ::testing::AddGlobalTestEnvironment(new TemporaryHomeEnvironment);

/** The folder the bundles use: JUCE's user application-data folder stands in for Application Support. */
juce::File bundleAnalyticsFolder()
{
    return juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory)
        .getChildFile("Vendrosil")
        .getChildFile("Vesk Plug-In Suite")
        .getChildFile("Analytics");
}

void writeBundleConsent(const juce::String& value)
{
    bundleAnalyticsFolder().createDirectory();
    bundleAnalyticsFolder()
        .getChildFile("analytics.xml")
        .replaceWithText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Analytics>\r\n"
                         "  <UserPreferences userConsentsToAnalytics=\"" +
                             value + "\"/>\r\n</Analytics>\r\n",
                         false, false, "\r\n");
}

std::vector<ReceivedEvent> instanceEvents(const CountlyTestServer& server)
{
    std::vector<ReceivedEvent> events;

    for (auto& event : acceptedEvents(server))
        if (event.key.startsWith("instance-"))
            events.push_back(std::move(event));

    return events;
}

/** Waits on the test's own message loop; the plug-in runs its timers on a message thread of its own. */
bool waitFor(const std::function<bool()>& condition, int timeoutMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + juce::uint32(timeoutMilliseconds);

    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;

        pumpMessages(50);
    }

    return true;
}

class InstanceAnalyticsThroughTheBundle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bundleAnalyticsFolder().deleteRecursively();

        const juce::String address(VESK_ANALYTICS_SERVER_URL);
        const juce::String prefix("http://127.0.0.1:");

        if (!address.startsWith(prefix))
            GTEST_SKIP() << "configure with -DVESK_ANALYTICS_SERVER_URL=http://127.0.0.1:<port> to run this test";

        server = std::make_unique<CountlyTestServer>(VESK_ANALYTICS_APP_KEY, VESK_ANALYTICS_CHECKSUM_SALT,
                                                     address.substring(prefix.length()).getIntValue());
        ASSERT_TRUE(server->start());
    }

    void TearDown() override
    {
        if (server != nullptr)
            server->stop();

        bundleAnalyticsFolder().deleteRecursively();
    }

    std::unique_ptr<CountlyTestServer> server;
};

TEST_F(InstanceAnalyticsThroughTheBundle, WithoutAConsentFileNothingIsSent)
{
    describeBundle(equaliserBundle());
    {
        auto instance = loadPlugin(equaliserBundle());
        ASSERT_NE(instance, nullptr);
        waitFor([] { return false; }, 2000);
    }
    waitFor([] { return false; }, 1500);

    EXPECT_TRUE(bundleAnalyticsFolder().getChildFile("user.id").existsAsFile())
        << "the bundle keeps its files in the redirected folder";
    EXPECT_EQ(server->getNumRequests(), 0);
}

TEST_F(InstanceAnalyticsThroughTheBundle, AnInstanceThatLivesPastThirtySecondsReportsItsStartAndEnd)
{
    writeBundleConsent("1");

    // Scanning builds and drops instances, as a host's scan does; they must send nothing.
    describeBundle(equaliserBundle());
    describeBundle(compressorBundle());

    auto instance = loadPlugin(equaliserBundle());
    ASSERT_NE(instance, nullptr);
    const auto loaded = juce::Time::getMillisecondCounter();

    ASSERT_TRUE(waitFor([&] { return !instanceEvents(*server).empty(); }, 40000));
    EXPECT_GE(juce::Time::getMillisecondCounter() - loaded, 29000u) << "not before the instance lived 30 s";

    const auto start = instanceEvents(*server).front();
    EXPECT_EQ(start.key, "instance-start");
    EXPECT_EQ(start.segment("plugin-format"), "VST3");
    EXPECT_EQ(start.segment("name"), "Vendrosil Vesk 2 EQ");
    EXPECT_EQ(start.segment("id").length(), 36);
    EXPECT_TRUE(start.segmentation.hasProperty("host-description"));

    // The last instance of the bundle takes its destination with it: the end is saved and the next
    // instance, here of the other plug-in, sends it.
    instance.reset();
    auto next = loadPlugin(compressorBundle());
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(waitFor([&] { return instanceEvents(*server).size() >= 2; }, 10000));
    next.reset();
    waitFor([] { return false; }, 1500);

    // An end whose reply was cut off by a stop may come twice; nothing else may come at all.
    int starts = 0, ends = 0;

    for (const auto& event : instanceEvents(*server))
    {
        starts += event.key == "instance-start" ? 1 : 0;
        ends += event.key == "instance-end" ? 1 : 0;
        EXPECT_EQ(event.segment("id"), start.segment("id")) << "throw-away and short-lived instances send nothing";
        EXPECT_EQ(event.segment("plugin-format"), "VST3");
        EXPECT_EQ(event.segment("name"), "Vendrosil Vesk 2 EQ");
    }

    EXPECT_EQ(starts, 1);
    EXPECT_GE(ends, 1);
    EXPECT_EQ(instanceEvents(*server).back().key, "instance-end");
}

} // namespace
