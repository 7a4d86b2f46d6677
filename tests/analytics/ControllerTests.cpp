/*
 * Tests the analytics Controller against a loopback Countly server: consent kept in a shared file
 * and polled so one instance's answer reaches the others, sessions and events sent only under
 * given consent, debug logging, the test-run mode, and where settings and user folders come from.
 * Each test builds an Instance, a tree and its Model, with a Controller over it, drives consent
 * through the model or by writing the file as another instance would, then pumps the message loop
 * until the server shows the expected requests.
 */
#include "analytics/Controller.h"
#include "analytics/CrashLog.h"
#include "tests/analytics/ControllerTestSupport.h"

#include <gtest/gtest.h>

namespace juce
{
// JUCE's own record of a JUCE application's arguments (empty inside a plug-in host).
extern const char* const* juce_argv;
// Declared so ScopedCommandLine can swap the arguments JUCE reports, which is how a test puts
// --test-analytics where isTestRun looks.
extern int juce_argc;
} // namespace juce

namespace vendrosil::analytics
{
namespace
{

using namespace test;

// Registered during static initialisation so the temporary home is in place before any test runs;
// gtest owns the environment, and the pointer is kept only so the call happens.
const auto* const homeEnvironment = ::testing::AddGlobalTestEnvironment(new TemporaryHomeEnvironment);

Controller::CountlyParameters suiteParameters()
{
    // The build's application key and checksum salt, the same ones AnalyticsServerTest starts the
    // server with, so the server's checks accept what the controller sends.
    return {settings::getApplicationKey(), "Vesk Plugin Suite", settings::getChecksumSalt()};
}

/** One plug-in instance's consent: its own tree, as each instance's state model has. */
struct Instance
{
    juce::ValueTree tree{"Analytics"};
    // Declared after tree because members are built in order, so the model is constructed from an
    // already built tree.
    Model model{tree};
};

struct ConsentCounter : Model::Listener
{
    explicit ConsentCounter(const Model& modelToWatch) : model(modelToWatch) { model.addListener(*this); }
    // Counts every notification, so a test can tell that instances have stopped reacting to each
    // other's file rewrites.
    void consentChanged(Model&) override { ++calls; }

    Model model;
    int calls = 0;
};

/** Lets the command line of a JUCE application hold the given arguments for the test's duration. */
class ScopedCommandLine
{
public:
    // The vector keeps the argument pointers alive while juce_argv points into it; the previous
    // pair is put back in the destructor so the flag never reaches the next test.
    explicit ScopedCommandLine(std::vector<const char*> arguments)
        : storage(std::move(arguments)), previousArgv(juce::juce_argv), previousArgc(juce::juce_argc)
    {
        juce::juce_argv = storage.data();
        juce::juce_argc = int(storage.size());
    }

    ~ScopedCommandLine()
    {
        juce::juce_argv = previousArgv;
        juce::juce_argc = previousArgc;
    }

private:
    std::vector<const char*> storage;
    const char* const* previousArgv;
    int previousArgc;
};

// The timings below are multiples of this poll period; waits of three or four polls give every
// instance time to read the file and react.
constexpr int onePoll = 200;
// One poll, with room for a loaded machine or a sanitizer build.
constexpr int withinOnePoll = onePoll + 400;
// A poll plus the destination's batch period and the round trip, with room for a loaded machine.
constexpr int deliveryTimeout = 5000;

using ControllerTest = AnalyticsServerTest;

TEST_F(ControllerTest, WithoutAConsentFileNothingIsSentUntilConsentArrivesThroughTheFile)
{
    Instance instance;
    Controller controller(instance.model, suiteParameters());

    EXPECT_EQ(instance.model.getConsent(), Model::unanswered);
    EXPECT_TRUE(analyticsFolder().getChildFile("user.id").existsAsFile()) << "the identity exists whatever the consent";

    controller.startSession();
    controller.addEvent(CountlyEvent("dropped"));
    EXPECT_FALSE(controller.isSessionRunning());

    writeConsentFile("1");
    ASSERT_TRUE(pumpUntil([&] { return controller.isSessionRunning(); }, withinOnePoll))
        << "consent written by another instance is read within a poll";
    EXPECT_EQ(instance.model.getConsent(), Model::given);

    // Waiting for begin_session proves a delivery has completed, so the zero count of the earlier
    // event is not racing a late request.
    ASSERT_TRUE(pumpUntil([&] { return countRequestsWith(*server, "begin_session") == 1; }, deliveryTimeout));
    EXPECT_EQ(countEvents(*server, "dropped"), 0) << "an event logged before consent is never sent";
}

TEST_F(ControllerTest, ConsentGivenInOneInstanceReachesAnotherWithinOnePoll)
{
    Instance a, b;
    Controller controllerA(a.model, suiteParameters());
    Controller controllerB(b.model, suiteParameters());
    // Watches B only, to show that consent arriving through the file stops causing notifications
    // once both instances have read each other's rewrites.
    ConsentCounter watcherOfB(b.model);

    a.model.setConsent(Model::given);
    EXPECT_TRUE(controllerA.isSessionRunning()) << "the giving instance begins at once";
    EXPECT_TRUE(consentFile().existsAsFile());

    ASSERT_TRUE(pumpUntil([&] { return controllerB.isSessionRunning(); }, withinOnePoll));
    EXPECT_EQ(b.model.getConsent(), Model::given);

    // Both read each other's rewrites once more and then settle: no further notifications.
    pump(onePoll * 4);
    // Taken after four polls and compared after four more: a change would mean the instances keep
    // re-reading each other's writes.
    const int settled = watcherOfB.calls;
    pump(onePoll * 4);
    EXPECT_EQ(watcherOfB.calls, settled);

    // Withdrawn in B, it reaches A the same way.
    b.model.setConsent(Model::refused);
    ASSERT_TRUE(pumpUntil([&] { return a.model.getConsent() == Model::refused; }, withinOnePoll));
}

TEST_F(ControllerTest, AStoredRefusalKeepsTheClientSuspendedAndNotifiesNoOne)
{
    // Written before the controller exists, so the refusal is the starting value and is never
    // delivered as a change.
    writeConsentFile("0");
    Instance instance;
    Controller controller(instance.model, suiteParameters());
    ConsentCounter watcher(instance.model);
    EXPECT_EQ(instance.model.getConsent(), Model::refused);

    controller.startSession();
    EXPECT_FALSE(controller.isSessionRunning());
    pump(onePoll * 3);
    EXPECT_EQ(watcher.calls, 0) << "the file read at construction is not read again";
}

TEST_F(ControllerTest, AFileTouchedButUnchangedNotifiesNoOne)
{
    writeConsentFile("1");
    Instance a, b;
    Controller controllerA(a.model, suiteParameters());
    Controller controllerB(b.model, suiteParameters());
    ConsentCounter watcherOfA(a.model), watcherOfB(b.model);
    pump(onePoll * 3);

    // Only the timestamp moves, two seconds ahead; the content is the same, so neither watcher may
    // be notified.
    ASSERT_TRUE(consentFile().setLastModificationTime(juce::Time::getCurrentTime() + juce::RelativeTime::seconds(2)));
    pump(onePoll * 3);

    EXPECT_EQ(watcherOfA.calls, 0);
    EXPECT_EQ(watcherOfB.calls, 0);
    EXPECT_EQ(a.model.getConsent(), Model::given);

    // A missing file must not read as a withdrawal: both models keep given.
    consentFile().deleteFile();
    pump(onePoll * 3);
    EXPECT_EQ(watcherOfA.calls + watcherOfB.calls, 0) << "a deleted file changes nothing";
    EXPECT_EQ(b.model.getConsent(), Model::given);
}

TEST_F(ControllerTest, SessionsFollowTheConsent)
{
    writeConsentFile("1");
    Instance instance;
    Controller controller(instance.model, suiteParameters());

    controller.startSession();
    // Started twice on purpose; the count at the end shows only one begin_session was sent.
    controller.startSession();
    EXPECT_TRUE(controller.isSessionRunning());

    controller.endSession();
    EXPECT_FALSE(controller.isSessionRunning());

    ASSERT_TRUE(pumpUntil([&] { return countRequestsWith(*server, "end_session") == 1; }, deliveryTimeout));
    EXPECT_EQ(countRequestsWith(*server, "begin_session"), 1) << "a second start asks for no second session";
}

TEST_F(ControllerTest, WithdrawingConsentMidSessionSendsNoSessionEnd)
{
    writeConsentFile("1");
    Instance instance;
    Controller controller(instance.model, suiteParameters());

    controller.startSession();
    ASSERT_TRUE(pumpUntil([&] { return countRequestsWith(*server, "begin_session") == 1; }, deliveryTimeout));

    // Refused before endSession, so the session end and the later event are both dropped, while
    // the refusal is still written to the file for other instances.
    instance.model.setConsent(Model::refused);
    controller.endSession();
    controller.addEvent(CountlyEvent("after-withdrawal"));

    EXPECT_TRUE(consentFile().loadFileAsString().contains("userConsentsToAnalytics=\"0\""));

    pump(2500); // more than two batch periods
    EXPECT_EQ(countRequestsWith(*server, "end_session"), 0);
    EXPECT_EQ(countRequestsWith(*server, "session_duration"), 0);
    EXPECT_EQ(countEvents(*server, "after-withdrawal"), 0);

    // Given again, the same session carries on: no second begin.
    instance.model.setConsent(Model::given);
    // The session was frozen, not ended, by the refusal, so it carries on and no second
    // begin_session appears.
    EXPECT_TRUE(controller.isSessionRunning());
    controller.addEvent(CountlyEvent("after-return"));
    ASSERT_TRUE(pumpUntil([&] { return countEvents(*server, "after-return") == 1; }, deliveryTimeout));
    EXPECT_EQ(countRequestsWith(*server, "begin_session"), 1);
}

TEST_F(ControllerTest, LoggingWritesSessionsAndEventsToTheDebugOutput)
{
    writeConsentFile("1");
    Instance instance;
    Controller controller(instance.model, suiteParameters());

    {
        // Captured before logging is switched on: even an accepted event must leave the debug
        // output empty.
        const DebugOutputCapture quiet;
        controller.addEvent(CountlyEvent("instance-start"));
        EXPECT_TRUE(quiet.lines().isEmpty()) << "logging is off until switched on";
    }

    // Switched on before the capture begins, so only the session start, the event and the session
    // end are among the lines counted.
    controller.setLoggingEnabled(true);
    const DebugOutputCapture output;
    controller.startSession();
    controller.addEvent(CountlyEvent("instance-start").withSegmentation("id", "abc"));
    controller.endSession();

    const auto lines = output.lines();
    ASSERT_EQ(lines.size(), 3) << lines.joinIntoString("\n");
    EXPECT_EQ(lines[0], "Analytics Session Started");
    EXPECT_TRUE(lines[1].startsWith("Event: { name = instance-start, ")) << lines[1];
    EXPECT_TRUE(lines[1].contains("= abc")) << lines[1];
    EXPECT_TRUE(lines[1].endsWith("}")) << lines[1];
    EXPECT_EQ(lines[2], "Analytics Session Ended");
}

TEST_F(ControllerTest, ATestRunNeitherReadsTheFileNorResumesButStillWritesIt)
{
    writeConsentFile("1");
    // With this flag on JUCE's command line isTestRun holds, so the controller neither reads the
    // file nor leaves suspension, yet consent changes are still written out.
    const ScopedCommandLine commandLine({"vesk-tests", "--test-analytics"});
    ASSERT_TRUE(isTestRun());

    Instance instance;
    Controller controller(instance.model, suiteParameters());
    EXPECT_EQ(instance.model.getConsent(), Model::unanswered) << "the file is not read";
    EXPECT_TRUE(shouldBeSuspended(instance.model));

    instance.model.setConsent(Model::given);
    EXPECT_FALSE(controller.isSessionRunning()) << "the client stays suspended";
    EXPECT_TRUE(consentFile().loadFileAsString().contains("userConsentsToAnalytics=\"1\""));

    // Rewritten as another instance would, then three polls pass; the model must keep given
    // because the file is not watched in a test run.
    writeConsentFile("0");
    pump(onePoll * 3);
    EXPECT_EQ(instance.model.getConsent(), Model::given) << "nor is it read on change";
}

TEST(ControllerSettings, CountlySettingsComeFromTheBuildAndTheCaller)
{
    // The 40-character key and the explicit salt pass through unchanged; the server URL comes from
    // the build, the data folder from the suite's user folders, and the client starts unsuspended.
    const auto withSalt = getCountlySettings({"0123456789abcdef0123456789abcdef01234567", "App", juce::String("salt")});
    EXPECT_EQ(withSalt.appKey, "0123456789abcdef0123456789abcdef01234567");
    EXPECT_EQ(withSalt.checksumSalt, "salt");
    EXPECT_EQ(withSalt.serverUrl.toString(false), juce::URL(settings::getServerAddress()).toString(false));
    EXPECT_EQ(withSalt.dataDirectory, getUserAnalyticsDirectory());
    EXPECT_FALSE(withSalt.startSuspended);

    // No salt yields an empty checksum salt.
    const auto withoutSalt = getCountlySettings({"key", "App", std::nullopt});
    EXPECT_TRUE(withoutSalt.checksumSalt.isEmpty());
}

TEST(ControllerSettings, TheUserFoldersAreTheSuitesOwn)
{
    // The analytics folder and crash log hang under this folder; the HOME check shows the
    // temporary home from the environment is in effect.
    const auto settingsFolder = getUserSettingsDirectory();
    EXPECT_EQ(settingsFolder.getFileName(), "Vesk Plug-In Suite");
    EXPECT_EQ(settingsFolder.getParentDirectory().getFileName(), "Vendrosil");
    EXPECT_EQ(getUserAnalyticsDirectory(), settingsFolder.getChildFile("Analytics"));
    EXPECT_TRUE(settingsFolder.isAChildOf(juce::File::getSpecialLocation(juce::File::userHomeDirectory)))
        << "tests point HOME at a temporary folder";
    EXPECT_EQ(getCrashLogFile(), getUserAnalyticsDirectory().getChildFile("crash-log.json"));
}

} // namespace
} // namespace vendrosil::analytics
