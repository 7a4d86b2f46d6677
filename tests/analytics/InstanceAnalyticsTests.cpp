/*
 * Checks the per-instance analytics of AnalyticsController. One instance-start event is sent,
 * either when the start timer fires or when the first editor session opens, and one instance-end
 * event is sent when the controller is destroyed; both carry the same random id. The tests drive
 * the timer through AnalyticsControllerTestAccess instead of waiting, open sessions with
 * createSession, and read the events the test server accepted. Several tests keep a second
 * Instance alive so delivery still works after the first one is destroyed. Plain tests at the end
 * check the plug-in format names and the build's Countly parameters.
 */
#include "analytics/AnalyticsController.h"
#include "tests/analytics/ControllerTestSupport.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

namespace veskPluginSuite
{

/** Drives the 30-second start timer without waiting for it. */
struct AnalyticsControllerTestAccess
{
    // Calls the timer callback directly, as if the interval had passed.
    static void fireStartTimer(AnalyticsController& controller) { controller.timerCallback(); }
    // Lets tests check that the timer stops after firing once.
    static bool isStartTimerRunning(const AnalyticsController& controller) { return controller.isTimerRunning(); }
    // The interval in milliseconds, expected to be 30000.
    static int startTimerInterval(const AnalyticsController& controller) { return controller.getTimerInterval(); }
};

namespace
{

using namespace vendrosil::analytics::test;
using Access = AnalyticsControllerTestAccess;
using vendrosil::analytics::Model;

constexpr int deliveryTimeout = 5000;

/** One plug-in instance's consent tree and its instance analytics, as the filter holds them. */
struct Instance
{
    // Members initialise in declaration order, so analytics is built after tree and model even
    // though it is named first here. Moving the analytics field above model would hand the
    // controller an unbuilt model.
    Instance() : analytics(std::make_unique<AnalyticsController>(model)) {}

    juce::ValueTree tree{"Analytics"};
    Model model{tree};
    std::unique_ptr<AnalyticsController> analytics;
};

// Keeps only events whose key starts with "instance-", so session traffic does not shift the
// indices the tests use.
std::vector<ReceivedEvent> instanceEvents(const CountlyTestServer& server)
{
    std::vector<ReceivedEvent> events;

    for (auto& event : acceptedEvents(server))
        if (event.key.startsWith("instance-"))
            events.push_back(std::move(event));

    return events;
}

// Segment names in stored order, so the test can check their order as well as their presence.
juce::StringArray segmentNames(const ReceivedEvent& event)
{
    juce::StringArray names;

    if (auto* object = event.segmentation.getDynamicObject())
        for (const auto& property : object->getProperties())
            names.add(property.name.toString());

    return names;
}

using InstanceAnalyticsTest = AnalyticsServerTest;

TEST_F(InstanceAnalyticsTest, AnInstanceThatLivesThirtySecondsReportsItsStartAndEnd)
{
    writeConsentFile("1");
    Instance survivor; // keeps the bundle's destination alive after the first instance goes
    Instance instance;

    EXPECT_EQ(Access::startTimerInterval(*instance.analytics), 30000);
    Access::fireStartTimer(*instance.analytics);
    EXPECT_FALSE(Access::isStartTimerRunning(*instance.analytics)) << "the timer fires once";

    ASSERT_TRUE(pumpUntil([&] { return instanceEvents(*server).size() == 1; }, deliveryTimeout));

    const auto start = instanceEvents(*server)[0];
    EXPECT_EQ(start.key, "instance-start");
    // The exact segment order, not just the set of names.
    EXPECT_EQ(segmentNames(start).joinIntoString(","), "id,host-description,plugin-format,name");
    juce::StringArray groups;
    groups.addTokens(start.segment("id"), "-", {});
    EXPECT_EQ(start.segment("id").length(), 36);
    ASSERT_EQ(groups.size(), 5) << start.segment("id");
    // 8 + 4 + 4 + 4 + 12 = 32 hex digits, plus 4 dashes gives the 36 checked above.
    EXPECT_EQ((std::vector<int>{groups[0].length(), groups[1].length(), groups[2].length(), groups[3].length(),
                                groups[4].length()}),
              (std::vector<int>{8, 4, 4, 4, 12}));
    EXPECT_TRUE(start.segment("id").containsOnly("0123456789abcdef-")) << "lowercase hex";
    EXPECT_EQ(start.segment("host-description"), juce::String(juce::PluginHostType().getHostDescription()));
    EXPECT_EQ(start.segment("plugin-format"), getPluginFormat());
    EXPECT_EQ(start.segment("name"), "Vesk Test Plugin");

    // The editor shown later starts a session but no second start.
    {
        // In a scope of its own, so the session ends before the instance is destroyed.
        const auto session = instance.analytics->createSession();
        ASSERT_TRUE(pumpUntil([&] { return countRequestsWith(*server, "begin_session") == 1; }, deliveryTimeout));
    }

    // Destroying the controller sends the end event, while the survivor keeps delivery working.
    instance.analytics.reset();
    ASSERT_TRUE(pumpUntil([&] { return instanceEvents(*server).size() == 2; }, deliveryTimeout));

    const auto end = instanceEvents(*server)[1];
    EXPECT_EQ(end.key, "instance-end");
    EXPECT_EQ(end.segment("id"), start.segment("id")) << "one id for the whole instance";
    EXPECT_EQ(countEvents(*server, "instance-start"), 1);

    // The survivor is another instance with an id of its own.
    Access::fireStartTimer(*survivor.analytics);
    ASSERT_TRUE(pumpUntil([&] { return instanceEvents(*server).size() == 3; }, deliveryTimeout));
    EXPECT_NE(instanceEvents(*server)[2].segment("id"), start.segment("id"));
}

TEST_F(InstanceAnalyticsTest, AnInstanceDestroyedEarlyWithoutAnEditorSendsNothing)
{
    writeConsentFile("1");
    {
        Instance throwAway;
        // 1.5 s is far short of the 30-second timer, so no start is due yet.
        pump(1500);
    }

    // Whatever was still queued went to the saved-events file, not to the server.
    pump(1500);
    EXPECT_TRUE(instanceEvents(*server).empty());

    const auto saved = analyticsFolder().getChildFile("events.json").loadFileAsString();
    // The saved text must hold no instance- key, so neither a start nor an end was queued for this
    // instance.
    EXPECT_FALSE(saved.contains("instance-")) << saved;
}

TEST_F(InstanceAnalyticsTest, TheEditorSendsTheStartAtOnceAndTheTimerThenOnlyStops)
{
    writeConsentFile("1");
    Instance survivor;
    Instance instance;

    // Shown, hidden and shown again: two sessions, one start.
    for (int shown = 1; shown <= 2; ++shown)
    {
        // Creating and dropping the session at once opens it and closes it again.
        instance.analytics->createSession().reset();
        ASSERT_TRUE(pumpUntil([&] { return countRequestsWith(*server, "end_session") == shown; }, deliveryTimeout));
        // Sending the start from a session leaves the timer running.
        EXPECT_TRUE(Access::isStartTimerRunning(*instance.analytics));
    }

    EXPECT_EQ(countRequestsWith(*server, "begin_session"), 2);
    EXPECT_EQ(countEvents(*server, "instance-start"), 1);

    // The start has already gone, so firing the timer only stops it.
    Access::fireStartTimer(*instance.analytics);
    EXPECT_FALSE(Access::isStartTimerRunning(*instance.analytics));
    pump(1500);
    EXPECT_EQ(countEvents(*server, "instance-start"), 1);
}

TEST_F(InstanceAnalyticsTest, ASessionWithoutConsentSendsTheStartToNoOne)
{
    Instance survivor;
    Instance instance;

    // Without consent the session's start reaches no one, yet it counts as sent.
    auto session = instance.analytics->createSession();
    pump(1500);
    EXPECT_EQ(server->getNumRequests(), 0);

    // Consent given afterwards: the start counted as sent, so only the end is reported.
    instance.model.setConsent(Model::given);
    // Once consent is given, the open session's begin_session goes out.
    ASSERT_TRUE(pumpUntil([&] { return countRequestsWith(*server, "begin_session") >= 1; }, deliveryTimeout));

    // The editor goes before the instance.
    session.reset();
    instance.analytics.reset();
    ASSERT_TRUE(pumpUntil([&] { return countEvents(*server, "instance-end") == 1; }, deliveryTimeout));
    // The start was counted as sent while consent was missing, so it never reaches the server.
    EXPECT_EQ(countEvents(*server, "instance-start"), 0);
}

TEST(PluginFormat, NamesEveryWrapperTypeJuceKnows)
{
    // Values outside 0 to 8, here 9, -1 and 1000, all give "Unknown".
    const std::vector<std::pair<int, const char*>> table{
        {0, "Undefined"},  {1, "VST"},   {2, "VST3"}, {3, "AU"},      {4, "AUv3"},     {5, "AAX"},
        {6, "Standalone"}, {7, "Unity"}, {8, "LV2"},  {9, "Unknown"}, {-1, "Unknown"}, {1000, "Unknown"}};

    for (const auto& [wrapperType, name] : table)
        EXPECT_EQ(detail::pluginFormatName(wrapperType), name) << "wrapper type " << wrapperType;

    // Saves the global wrapper type and restores it afterwards. EXPECT_EQ does not return early,
    // so the restore runs even when the check fails.
    const auto previous = juce::PluginHostType::jucePlugInClientCurrentWrapperType;
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_VST3;
    EXPECT_EQ(getPluginFormat(), "VST3");
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = previous;
}

TEST(CountlyParameters, TheSuitesApplicationComesFromTheBuild)
{
    const auto parameters = getCountlyParameters();
    EXPECT_EQ(parameters.appName, "Vesk Plugin Suite");
    EXPECT_EQ(parameters.appKey, vendrosil::analytics::settings::getApplicationKey());
    // The application key is 40 lowercase hex characters.
    EXPECT_EQ(parameters.appKey.length(), 40);
    EXPECT_TRUE(parameters.appKey.containsOnly("0123456789abcdef"));
    // This build must supply a salt, and it must equal the one from the settings.
    ASSERT_TRUE(parameters.checksumSalt.has_value());
    EXPECT_EQ(*parameters.checksumSalt, vendrosil::analytics::settings::getChecksumSalt());
}

} // namespace
} // namespace veskPluginSuite
