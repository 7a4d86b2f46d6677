/*
 * Turns sessions and events into juce::Analytics log calls that the bundle's CountlyDestination
 * sends. All controllers in a bundle share one BundleClient. The first controller creates the
 * CountlyUser and registers the destination, later ones join, and the last one destroyed removes
 * the destination and drops the user. A running session is a running timer: beginSession logs type
 * 1 and starts a 60-second timer that logs type 3 with the seconds since the last update, and
 * endSession logs type 2 with the rest.
 */
#include "analytics/CountlyController.h"

#include "analytics/CountlyDestination.h"
#include "analytics/Metrics.h"
#include "analytics/UserFile.h"
#include "shell/PluginIdentity.h"

namespace vendrosil::analytics
{

namespace
{
constexpr int sessionUpdateIntervalMilliseconds = 60000;

// These are the same numbers CountlyDestination uses to tell session events from custom ones, so
// the two enums must stay equal.
enum EventType
{
    customEvent = 0,
    sessionBegin = 1,
    sessionEnd = 2,
    sessionUpdate = 3
};

/** What the live controllers of this bundle share. Each bundle carries its own copy of this code,
    and so its own client, as it has its own juce::Analytics. Message thread only. */
struct BundleClient
{
    std::shared_ptr<CountlyUser> user;
    CountlyDestination* destination = nullptr; // owned by the bundle's juce::Analytics
    // Counts controllers built and not yet destroyed; reaching zero tears the client down.
    int liveControllers = 0;
};

BundleClient& getBundleClient()
{
    static BundleClient client;
    return client;
}

bool isRegistered(const CountlyDestination* destination)
{
    // The analytics object owns the destination and may delete it, so the raw pointer is used only
    // while it is still in the destination list.
    return destination != nullptr && getAnalytics()->getDestinations().contains(destination);
}
} // namespace

juce::Analytics* getAnalytics() { return juce::Analytics::getInstance(); }

CountlyController::CountlyController(const Settings& settings) : lastSessionUpdate(juce::Time::getCurrentTime())
{
    auto& client = getBundleClient();

    // Only the first controller's data directory is used for the user; later controllers reuse the
    // shared one.
    if (client.user == nullptr)
        client.user = std::make_shared<CountlyUser>(settings.dataDirectory);

    user = client.user;
    ++client.liveControllers;

    // Suspension is set on the bundle-wide analytics object, so it applies to every live
    // controller's events and the last call wins.
    setSuspended(settings.startSuspended);
    getAnalytics()->setUserId(user->getUserId());

    if (!isRegistered(client.destination))
    {
        client.destination = new CountlyDestination(settings.dataDirectory, *user, settings.appKey, settings.serverUrl,
                                                    settings.checksumSalt);
        getAnalytics()->addDestination(client.destination); // the analytics object owns it from here
    }
}

CountlyController::~CountlyController()
{
    stopTimer();

    auto& client = getBundleClient();

    // While any other controller is still alive, the destination and user stay in place.
    if (--client.liveControllers > 0)
        return;

    // The last controller of the bundle: deleting the destination stops its thread and saves what
    // it still holds. The user goes after it, since the destination reads it to the end.
    if (isRegistered(client.destination))
        getAnalytics()->getDestinations().removeObject(client.destination);

    client.destination = nullptr;
    client.user.reset();
}

void CountlyController::setSuspended(bool suspend)
{
    getAnalytics()->setSuspended(suspend);
    suspended = suspend;
}

void CountlyController::setSessionRunning(bool running)
{
    // The local suspended flag gates sessions: while it is set, neither a begin nor an end is
    // logged.
    if (suspended || running == getSessionRunning())
        return;

    if (running)
        beginSession();
    else
        endSession();
}

bool CountlyController::getSessionRunning() const { return isTimerRunning(); }

void CountlyController::beginSession()
{
    // Reset so that the first update counts from this begin, not from construction or an earlier
    // session.
    lastSessionUpdate = juce::Time::getCurrentTime();
    getAnalytics()->logEvent({}, {}, sessionBegin);
    startTimer(sessionUpdateIntervalMilliseconds);
}

void CountlyController::endSession()
{
    // Stopping the timer is also what makes getSessionRunning report false. Example: a session
    // begun at 0 s, with updates near 60 s and 120 s, ends at 150 s carrying about 30 seconds.
    stopTimer();
    updateDurationSinceLastSessionUpdate();
    getAnalytics()->logEvent({}, getUpdateSessionParameters(), sessionEnd);
}

void CountlyController::timerCallback()
{
    updateDurationSinceLastSessionUpdate();
    getAnalytics()->logEvent({}, getUpdateSessionParameters(), sessionUpdate);
}

void CountlyController::resetDurationSinceLastSessionUpdate() { lastSessionUpdate = juce::Time::getCurrentTime(); }

void CountlyController::updateDurationSinceLastSessionUpdate()
{
    const auto now = juce::Time::getCurrentTime();
    durationSinceLastSessionUpdate = now - lastSessionUpdate;
    lastSessionUpdate = now;
}

juce::StringPairArray CountlyController::getUpdateSessionParameters() const
{
    juce::StringPairArray parameters;
    // Truncated to whole seconds, so 59.8 seconds is sent as "59".
    const auto wholeSeconds = static_cast<juce::int64>(durationSinceLastSessionUpdate.inSeconds());
    parameters.set(countlyKeys::sessionDurationTag, juce::String(wholeSeconds));
    return parameters;
}

void CountlyController::addEvent(const CountlyEvent& event)
{
    getAnalytics()->logEvent(event.getName(), event.asTags(), customEvent);
}

void CountlyController::addEvent(const juce::String& name) { addEvent(CountlyEvent(name)); }

bool CountlyController::addSingleFireEvent(const CountlyEvent& event, const juce::String& eventId)
{
    // The match is case-sensitive, and identifiers are remembered only by this controller for its
    // lifetime.
    if (singleFireEvents.contains(eventId, false))
        return false;

    singleFireEvents.add(eventId);
    addEvent(event);
    return true;
}

void CountlyController::addStarRating(int rating, const juce::String& comment, const juce::String& email)
{
    auto event = CountlyEvent(countlyKeys::starRatingEventName)
                     .withSegmentation(countlyKeys::ratingKey, juce::String(rating))
                     .withSegmentation(countlyKeys::platformKey, metrics::getPlatformName())
                     .withSegmentation(countlyKeys::appVersionKey, getProjectVersion());

    // Comment and email are added only when they are not empty.
    if (comment.isNotEmpty())
        event.addSegmentation(countlyKeys::commentKey, comment);

    if (email.isNotEmpty())
        event.addSegmentation(countlyKeys::emailKey, email);

    addEvent(event);
}

void CountlyController::addPropertyToUser(const juce::String& name, const juce::String& value)
{
    user->setProperty(name, value);
}

const CountlyUser& CountlyController::getUser() const { return *user; }

void CountlyController::sendCrashLogs(const juce::File& file) const
{
    // A file refused for its kind or size is left where it is, and there is no report.
    const auto content = readUserFile(file, userFileLimits::crashLog);

    if (!content.wasRead())
        return;

    const auto text = content.asText();
    const JsonDocument document(text);

    if (!document.parsedCorrectly())
    {
        juce::Logger::writeToLog("Failed to parse crash log properly... ");
        return;
    }

    juce::Logger::writeToLog("Last run crashed, uploading crash log: ");
    juce::Logger::writeToLog(text);

    // Every CountlyDestination in the list gets the report. Each keeps only the latest one until
    // its thread sends it ahead of the next batch.
    for (auto* destination : getAnalytics()->getDestinations())
        if (auto* countly = dynamic_cast<CountlyDestination*>(destination))
            countly->addCrashEvent(document.getDocumentElement());

    // The file is deleted as soon as it is handed over, before any upload is attempted.
    file.deleteFile();
}

} // namespace vendrosil::analytics
