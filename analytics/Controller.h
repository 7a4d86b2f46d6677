#pragma once

#include "analytics/CountlyController.h"
#include "analytics/CountlyEvent.h"
#include "analytics/FileObserver.h"
#include "analytics/Model.h"

#include <optional>

namespace vendrosil::analytics
{

/** The front end of the analytics client for one plug-in instance.

    It keeps the Countly client suspended unless the consent is given, writes "analytics.xml"
    whenever its consent model changes and polls that file, so a consent given or withdrawn in one
    instance reaches every other running instance of both plug-ins. Message thread only.
*/
class Controller : private Model::Listener
{
public:
    struct CountlyParameters
    {
        juce::String appKey;
        /** Not sent anywhere. */
        juce::String appName;
        std::optional<juce::String> checksumSalt;
    };

    Controller(Model model, const CountlyParameters& parameters);
    ~Controller() override;

    /** Begins a session only while the consent is given. */
    void startSession();
    void endSession();
    bool isSessionRunning() const;

    void addEvent(const CountlyEvent& event);
    void addSingleFireEvent(const CountlyEvent& event, const juce::String& eventId);
    void addUserProperty(const juce::String& name, const juce::String& value);

    /** Writes sessions and events to the debug output; off unless switched on. */
    void setLoggingEnabled(bool shouldLog);

private:
    void consentChanged(Model& changed) override;
    void readConsentFile();

    Model model;
    const juce::File analyticsFile;
    FileObserver observer;
    CountlyController countly;
    bool loggingEnabled = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Controller)
};

/** Whether "--test-analytics" is among a JUCE application's arguments (never inside a host). */
bool isTestRun();
/** True during a test run or while the consent is not given. */
bool shouldBeSuspended(const Model& model);
/** The Countly client's settings: the build's server address, the per-user analytics folder. */
CountlyController::Settings getCountlySettings(const Controller::CountlyParameters& parameters);

/** "{ name = <name>, <tag> = <value>, ...}" */
juce::String eventToString(const CountlyEvent& event);
void logEvent(const CountlyEvent& event);

} // namespace vendrosil::analytics
