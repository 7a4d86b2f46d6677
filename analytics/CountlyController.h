#pragma once

#include <juce_analytics/juce_analytics.h>
#include <juce_events/juce_events.h>

#include "analytics/CountlyEvent.h"
#include "analytics/CountlyUser.h"

#include <memory>

namespace vendrosil::analytics
{

/** The bundle's process-wide analytics object. */
juce::Analytics* getAnalytics();

/** The message-thread half of the Countly client: sessions, events and the device identity.

    Every live controller of a bundle shares one CountlyUser and one CountlyDestination: the first
    controller reads "user.id" and registers the destination with the bundle's juce::Analytics, the
    last one destroyed removes and deletes it (which stops its thread and saves what is still
    queued). One destination per bundle means every event is queued and sent once, however many
    instances are open, and the survivors keep sending when one instance closes. Controllers
    created while others live join their client; only their startSuspended setting is used.

    Message thread only.
*/
class CountlyController : private juce::Timer
{
public:
    struct Settings
    {
        juce::URL serverUrl;
        juce::String appKey;
        /** Folder of "user.id" and "events.json". */
        juce::File dataDirectory;
        bool startSuspended = false;
        /** Empty means requests carry no checksum. */
        juce::String checksumSalt;
    };

    explicit CountlyController(const Settings& settings);
    ~CountlyController() override;

    void setSuspended(bool suspend);
    /** Does nothing while suspended or when the session is already in the asked state. */
    void setSessionRunning(bool running);
    bool getSessionRunning() const;

    void beginSession();
    void endSession();

    void resetDurationSinceLastSessionUpdate();
    void updateDurationSinceLastSessionUpdate();
    juce::StringPairArray getUpdateSessionParameters() const;

    void addEvent(const CountlyEvent& event);
    void addEvent(const juce::String& name);
    /** Logs the event only the first time its identifier is seen (case-sensitive). */
    bool addSingleFireEvent(const CountlyEvent& event, const juce::String& eventId);
    void addStarRating(int rating, const juce::String& comment, const juce::String& email);
    void addPropertyToUser(const juce::String& name, const juce::String& value);

    const CountlyUser& getUser() const;

    /** Hands a crash report file to the bundle's Countly destination and deletes it; a file that
        does not parse is logged and kept. Whatever the consent. Defined in CountlyController.cpp. */
    void sendCrashLogs(const juce::File& file) const;

private:
    void timerCallback() override;

    juce::Time lastSessionUpdate;
    juce::RelativeTime durationSinceLastSessionUpdate;
    juce::StringArray singleFireEvents;
    std::shared_ptr<CountlyUser> user;
    bool suspended = true;

    JUCE_DECLARE_NON_COPYABLE(CountlyController)
};

} // namespace vendrosil::analytics
