/*
 * Checks how a Controller handles a crash-log file left by an earlier run, and how the crash
 * handler writes that file. Each fixture test writes consent and crash files into the analytics
 * folder, builds one or two Controllers, each over its own Model, then pumps the message loop and
 * reads what the test server received. A Controller takes the file when it is constructed, logs it
 * and deletes it. The report is then sent once, ahead of the next event batch, and only if a batch
 * is sent at all. A file that fails to parse stays in place, while a blank one is deleted. The
 * CrashHandler tests call parseCrashHandlerData and writeCrashLog directly.
 */
#include "analytics/Controller.h"
#include "analytics/CrashLog.h"
#include "tests/analytics/ControllerTestSupport.h"
#include "tests/analytics/JsonLogCapture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

namespace vendrosil::analytics
{
namespace
{

using namespace test;

// The key and salt come from the build settings. Whether the salt is empty decides if requests
// carry a checksum.
Controller::CountlyParameters suiteParameters()
{
    return {settings::getApplicationKey(), "Vesk Plugin Suite", settings::getChecksumSalt()};
}

// Members initialise in declaration order, so the tree exists before the model binds to it, and
// each Controller gets a Model of its own.
struct Instance
{
    juce::ValueTree tree{"Analytics"};
    Model model{tree};
};

// Milliseconds that pumpUntil and waitForRequests wait for a delivery before the test fails.
constexpr int deliveryTimeout = 5000;

bool contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Creates the folder first, since replaceWithText needs it. A failed ASSERT here returns only from
// this helper, not from the calling test.
void writeCrashFile(const juce::String& text)
{
    analyticsFolder().createDirectory();
    ASSERT_TRUE(getCrashLogFile().replaceWithText(text));
}

using CrashLogTest = AnalyticsServerTest;

TEST_F(CrashLogTest, AWaitingReportIsSentOnceAheadOfTheNextBatchAndItsFileDeleted)
{
    writeConsentFile("1");
    const juce::String report = "{\"_name\": \"Segmentation fault\", \"_nonFatal\": false, \"_run\": 12}";
    writeCrashFile(report);

    const vendrosil::test::LogCapture log;
    // Two instances are alive at once, to show that only one of them takes the report.
    Instance first, second;
    Controller controllerA(first.model, suiteParameters());
    Controller controllerB(second.model, suiteParameters());

    // The file is already gone when the constructors return, before any request is made.
    EXPECT_FALSE(getCrashLogFile().exists());
    EXPECT_TRUE(contains(log.lines, "Last run crashed, uploading crash log: "));
    // The log holds a header line and then the file's raw text as a line of its own.
    EXPECT_TRUE(contains(log.lines, report.toStdString())) << "the file's text is the second line";

    pump(1500);
    // 1.5 s with no events produces no request, so the report alone never starts a send.
    EXPECT_EQ(server->getNumRequests(), 0) << "the report waits for a batch";

    controllerA.addEvent(CountlyEvent("after-crash"));
    ASSERT_TRUE(pumpUntil([&] { return countEvents(*server, "after-crash") == 1; }, deliveryTimeout));

    const auto requests = server->getAcceptedRequests();
    ASSERT_GE(requests.size(), 2u);
    // The report travels as a request of its own, ahead of the batch that carries the event.
    ASSERT_TRUE(requests[0].hasParameter("crash")) << "the report goes first";
    EXPECT_FALSE(requests[0].hasParameter("events"));
    EXPECT_EQ(juce::JSON::parse(requests[0].getParameter("crash")).getProperty("_name", {}).toString(),
              "Segmentation fault");
    // Parameter names in their exact order. checksum256 comes last and only with a non-empty salt,
    // so an empty salt gives the four-name form.
    EXPECT_EQ(requests[0].getParameterNames().joinIntoString(","),
              settings::getChecksumSalt().isEmpty() ? "sdk_version,app_key,device_id,crash"
                                                    : "sdk_version,app_key,device_id,crash,checksum256");

    // Events from the second controller must not bring a second report.
    controllerB.addEvent(CountlyEvent("later"));
    ASSERT_TRUE(pumpUntil([&] { return countEvents(*server, "later") == 1; }, deliveryTimeout));
    EXPECT_EQ(countRequestsWith(*server, "crash"), 1) << "one report, however many instances are alive";
}

TEST_F(CrashLogTest, WithoutConsentTheReportIsTakenButWaitsForABatchThatNeverComes)
{
    // No consent file is written, so consent is not given for this start.
    writeCrashFile("{\"_name\": \"Abort\"}");

    {
        Instance instance;
        Controller controller(instance.model, suiteParameters());
        // The file is deleted at construction whatever the consent, so a later start cannot send
        // the same report.
        EXPECT_FALSE(getCrashLogFile().exists()) << "taken whatever the consent";

        controller.addEvent(CountlyEvent("not-consented"));
        // Leaving this scope destroys the controller, so the check below also covers anything that
        // shutdown might send.
        pump(2500);
    }

    EXPECT_EQ(server->getNumRequests(), 0);
    EXPECT_FALSE(getCrashLogFile().exists());
}

TEST_F(CrashLogTest, AFailedReportIsNotRepeated)
{
    writeConsentFile("1");
    writeCrashFile("{\"_name\": \"Bus error\"}");
    // An error reply makes every delivery fail, so the same batch keeps being retried.
    server->setReply(CountlyTestServer::Reply::error);

    Instance instance;
    Controller controller(instance.model, suiteParameters());
    controller.addEvent(CountlyEvent("retried"));

    // The batch is retried about once a second; the report went with the first attempt only.
    ASSERT_TRUE(server->waitForRequests(3, deliveryTimeout));
    server->setReply(CountlyTestServer::Reply::success);

    // The next attempt succeeds, and then the retries stop.
    const int failed = server->getNumRequests();
    ASSERT_TRUE(server->waitForRequests(failed + 1, deliveryTimeout));
    // 2.5 s of quiet after the success shows that the retries have stopped.
    pump(2500);
    EXPECT_EQ(server->getNumRequests(), failed + 1);

    // getRequests includes the failed attempts, unlike getAcceptedRequests used elsewhere.
    const auto requests = server->getRequests();
    ASSERT_GE(requests.size(), 4u);
    EXPECT_TRUE(requests[0].hasParameter("crash"));

    // Every retry carries the same single event and no crash parameter.
    for (size_t index = 1; index < requests.size(); ++index)
    {
        EXPECT_FALSE(requests[index].hasParameter("crash")) << "request " << index;
        EXPECT_EQ(eventsIn(requests[index]).size(), 1u) << "the same batch, request " << index;
    }
}

TEST_F(CrashLogTest, AFileThatDoesNotParseStaysAndIsReportedAtEveryStart)
{
    writeConsentFile("1");
    writeCrashFile("this is not JSON {");

    // Two starts over the same file show that it survives a start and is reported as unparsable
    // again.
    for (int start = 0; start < 2; ++start)
    {
        const vendrosil::test::LogCapture log;
        Instance instance;
        Controller controller(instance.model, suiteParameters());

        EXPECT_TRUE(contains(log.lines, "Failed to parse crash log properly... "));
        EXPECT_FALSE(contains(log.lines, "Last run crashed, uploading crash log: "));
        EXPECT_TRUE(getCrashLogFile().existsAsFile());

        // A name per start: a batch whose reply was cut off by the stop may legitimately come again.
        const juce::String name = "ordinary-" + juce::String(start);
        controller.addEvent(CountlyEvent(name));
        ASSERT_TRUE(pumpUntil([&] { return countEvents(*server, name) >= 1; }, deliveryTimeout));
    }

    // A file that cannot be parsed is never sent, whatever the number of starts.
    EXPECT_EQ(countRequestsWith(*server, "crash"), 0);
}

TEST_F(CrashLogTest, ABlankFileCountsAsNoReportAndIsDeleted)
{
    writeConsentFile("1");
    // Whitespace alone counts as no report: the file is deleted, and nothing is sent as a crash.
    writeCrashFile("  \r\n");

    Instance instance;
    Controller controller(instance.model, suiteParameters());
    EXPECT_FALSE(getCrashLogFile().exists());

    controller.addEvent(CountlyEvent("ordinary"));
    ASSERT_TRUE(pumpUntil([&] { return countEvents(*server, "ordinary") == 1; }, deliveryTimeout));
    EXPECT_EQ(countRequestsWith(*server, "crash"), 0);
}

TEST_F(CrashLogTest, WithoutAFileNothingIsLoggedOrSent)
{
    writeConsentFile("1");
    const vendrosil::test::LogCapture log;
    Instance instance;
    Controller controller(instance.model, suiteParameters());
    controller.addEvent(CountlyEvent("ordinary"));
    ASSERT_TRUE(pumpUntil([&] { return countEvents(*server, "ordinary") == 1; }, deliveryTimeout));

    // With no crash file the controller logs nothing at all, not even an empty-file notice.
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(countRequestsWith(*server, "crash"), 0);
}

TEST(CrashHandler, SignalTextsComeFromTheSystem)
{
    // The pointer's value is read as a signal number, and the result is the system's text for that
    // signal.
    EXPECT_EQ(parseCrashHandlerData(reinterpret_cast<void*>(std::uintptr_t(SIGSEGV))),
              juce::String(::strsignal(SIGSEGV)));
    EXPECT_EQ(parseCrashHandlerData(reinterpret_cast<void*>(std::uintptr_t(SIGABRT))),
              juce::String(::strsignal(SIGABRT)));

    // Only the low 32 bits carry the number.
    const auto withHighBits = (std::uintptr_t(1) << 32) * (sizeof(void*) > 4 ? 1 : 0) + std::uintptr_t(SIGSEGV);
    EXPECT_EQ(parseCrashHandlerData(reinterpret_cast<void*>(withHighBits)), juce::String(::strsignal(SIGSEGV)));

    // Any number is passed on to strsignal, so the result matches whatever the system gives for
    // it.
    EXPECT_EQ(parseCrashHandlerData(reinterpret_cast<void*>(std::uintptr_t(12345))), juce::String(::strsignal(12345)));
}

TEST(CrashHandler, WritesAReportTheNextStartCanSend)
{
    // Cleared first, so the file read back can only be the one this call writes.
    analyticsFolder().deleteRecursively();
    analyticsFolder().createDirectory();

    writeCrashLog(reinterpret_cast<void*>(std::uintptr_t(SIGSEGV)));

    const auto text = getCrashLogFile().loadFileAsString();
    EXPECT_TRUE(text.contains("\r\n")) << "written in the multi-line form";

    const JsonDocument report(getCrashLogFile());
    ASSERT_TRUE(report.parsedCorrectly());

    auto element = report.getElement();
    auto* object = element.getDynamicObject();
    ASSERT_NE(object, nullptr);

    juce::StringArray names;
    for (const auto& property : object->getProperties())
        names.add(property.name.toString());

    // The crash-metrics keys come first, in their own order, followed by the report fields.
    EXPECT_EQ(names.joinIntoString(","),
              "_app_version,_os,_os_version,_device,_cpu,_resolution,_name,_nonFatal,_error,_run");
    EXPECT_EQ(report.getStringAttribute("_name"), juce::String(::strsignal(SIGSEGV)));
    EXPECT_FALSE(report.getBoolAttribute("_nonFatal", true));
    // _nonFatal must be a JSON boolean, not a string or a number.
    EXPECT_TRUE(report.getElement()["_nonFatal"].isBool());
    EXPECT_TRUE(report.getElement()["_run"].isInt() || report.getElement()["_run"].isInt64());
    EXPECT_GE(report.getInt64Attribute("_run", -1), 0);
    // 24 * 3600 = 86400 seconds, a bound that a test run stays well under.
    EXPECT_LT(report.getInt64Attribute("_run", -1), 24 * 3600) << "seconds since this program loaded";
    EXPECT_TRUE(report.getStringAttribute("_error").isNotEmpty()) << "the stack backtrace";

    // A plain TEST has no fixture teardown, so the test removes its own folder.
    analyticsFolder().deleteRecursively();
}

} // namespace
} // namespace vendrosil::analytics
