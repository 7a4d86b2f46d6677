/*
 * Ties one instance's consent model to its Countly client and to "analytics.xml". The constructor
 * reads the stored consent and sets the client's suspension from it. Only then does it attach
 * itself as the model's listener. From then on the observer re-reads the file every 200 ms, and
 * consentChanged suspends or resumes the client, starts a session when consent is given and writes
 * the model back.
 */
#include "analytics/Controller.h"

#include "analytics/AnalyticsSettings.h"
#include "analytics/CrashLog.h"
#include "analytics/Directories.h"

namespace vendrosil::analytics
{

namespace
{
constexpr int consentPollMilliseconds = 200;

void writeDebugLine(const juce::String& text) { juce::Logger::outputDebugString(text); }
} // namespace

bool isTestRun() { return juce::JUCEApplicationBase::getCommandLineParameterArray().contains("--test-analytics"); }

bool shouldBeSuspended(const Model& model) { return isTestRun() || model.getConsent() != Model::given; }

CountlyController::Settings getCountlySettings(const Controller::CountlyParameters& parameters)
{
    CountlyController::Settings settings;
    settings.serverUrl = juce::URL(settings::getServerAddress());
    settings.appKey = parameters.appKey;
    settings.dataDirectory = getUserAnalyticsDirectory();
    // The constructor overrides this right away with setSuspended, based on the stored consent.
    settings.startSuspended = false;
    // A missing salt becomes an empty string, which means requests carry no checksum.
    settings.checksumSalt = parameters.checksumSalt.value_or(juce::String());
    return settings;
}

juce::String eventToString(const CountlyEvent& event)
{
    return "{ name = " + event.getName() + ", " + event.asTags().getDescription() + "}";
}

void logEvent(const CountlyEvent& event) { writeDebugLine("Event: " + eventToString(event)); }

Controller::Controller(Model modelToUse, const CountlyParameters& parameters)
    : model(modelToUse), analyticsFile(getUserAnalyticsDirectory().getChildFile("analytics.xml")),
      observer(analyticsFile, juce::RelativeTime::milliseconds(consentPollMilliseconds)),
      countly(getCountlySettings(parameters))
{
    // No listener yet: reading the stored consent notifies nobody.
    if (analyticsFile.exists() && !isTestRun())
        model.readFrom(analyticsFile);

    countly.setSuspended(shouldBeSuspended(model));
    // Sent whatever the consent: the suspension set on the line above does not keep a crash report
    // from being handed over.
    countly.sendCrashLogs(getCrashLogFile());

    model.addListener(*this);
    // Set after the listener is attached, so a re-read that changes the model reaches
    // consentChanged.
    observer.onChange = [this] { readConsentFile(); };
}

Controller::~Controller()
{
    countly.setSessionRunning(false);

    if (loggingEnabled)
        writeDebugLine("Analytics Session Ended");
}

void Controller::readConsentFile()
{
    if (analyticsFile.exists() && !isTestRun())
        model.readFrom(analyticsFile);
}

void Controller::startSession()
{
    // Asks for a session only when consent is given. The client also ignores the call while
    // suspended or when a session is already running.
    countly.setSessionRunning(model.getConsent() == Model::given);

    if (loggingEnabled)
        writeDebugLine("Analytics Session Started");
}

void Controller::endSession()
{
    countly.setSessionRunning(false);

    if (loggingEnabled)
        writeDebugLine("Analytics Session Ended");
}

bool Controller::isSessionRunning() const { return countly.getSessionRunning(); }

void Controller::addEvent(const CountlyEvent& event)
{
    countly.addEvent(event);

    if (loggingEnabled)
        logEvent(event);
}

void Controller::addSingleFireEvent(const CountlyEvent& event, const juce::String& eventId)
{
    // Logged only when the client accepted the event, that is, the first time this identifier is
    // seen.
    if (countly.addSingleFireEvent(event, eventId) && loggingEnabled)
        logEvent(event);
}

void Controller::addUserProperty(const juce::String& name, const juce::String& value)
{
    countly.addPropertyToUser(name, value);
}

void Controller::setLoggingEnabled(bool shouldLog) { loggingEnabled = shouldLog; }

void Controller::consentChanged(Model& changed)
{
    // Suspending first means a withdrawal leaves a running session alone: no session end goes
    // out once the user has said no.
    countly.setSuspended(isTestRun() || changed.getConsent() != Model::given);
    countly.setSessionRunning(model.getConsent() == Model::given);

    if (loggingEnabled)
        writeDebugLine("Analytics Session Started");

    // Writing the file lets the other instances' observers pick up the change on their next poll.
    changed.writeTo(analyticsFile);
}

} // namespace vendrosil::analytics
