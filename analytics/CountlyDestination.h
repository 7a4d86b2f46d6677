#pragma once

#include <juce_analytics/juce_analytics.h>

#include "analytics/CountlyUser.h"
#include "analytics/JsonDocument.h"

#include <memory>
#include <mutex>

namespace vendrosil::analytics
{

using AnalyticsEvent = juce::AnalyticsDestination::AnalyticsEvent;

/** The server's "/i" endpoint: the address without parameters or trailing "/", then "/i". */
juce::URL getCountlyInputUrl(juce::URL serverUrl);
/** One pair: "metrics" = the one-line JSON of metrics::getMetricsAsJson(). */
juce::StringPairArray getMetrics();

/** Event types 1 (begin), 2 (end) and 3 (update); any other type gives nothing. */
juce::StringPairArray encodeSessionEvent(const AnalyticsEvent& event, const juce::StringPairArray& metrics);
juce::StringPairArray encodeSessionEvents(const juce::Array<AnalyticsEvent>& events,
                                          const juce::StringPairArray& metrics);
/** "events" = the events as a JSON array; nothing when there are none. */
juce::StringPairArray encodeUserEvents(const juce::Array<AnalyticsEvent>& events);
juce::String juceAnalyticsEventsToTransmittableString(const juce::Array<AnalyticsEvent>& events);
juce::String jsonToTransmittableString(const JsonElement& element);
/** Adds "checksum256": SHA-256 of the form-encoded parameters followed by the salt. */
void appendChecksum256(juce::URL& url, const juce::String& salt);
bool updateSessionParametersValid(const juce::StringPairArray& parameters);

/** Batches the bundle's analytics events on "CountlyAnalyticsThread" and posts them to a Countly
    server, 20 at a time, once a second. A batch that fails stays queued and is posted again; what is
    still queued when the destination is destroyed goes to "events.json" for the next start.
*/
class CountlyDestination : public juce::ThreadedAnalyticsDestination
{
public:
    /** Starts the analytics thread. The user must outlive the destination. */
    CountlyDestination(const juce::File& dataDirectory, CountlyUser& user, const juce::String& appKey,
                       const juce::URL& serverUrl, const juce::String& checksumSalt);
    ~CountlyDestination() override;

    int getMaximumBatchSize() override;
    bool logBatchedEvents(const juce::Array<AnalyticsEvent>& batch) override;
    /** Cancels a request in flight and refuses every later one. */
    void stopLoggingEvents() override;
    /** Adds the queue to what "events.json" already holds, under the suite's lock. */
    void saveUnloggedEvents(const std::deque<AnalyticsEvent>& queue) override;
    /** Takes the events of "events.json", and of taken files whose reader died, and deletes them;
        a stop meanwhile puts back what was not yet restored. */
    void restoreUnloggedEvents(std::deque<AnalyticsEvent>& queue) override;

    /** Replaces a waiting crash report; it goes out once, ahead of the next batch.
        (This and sendCrashLog are defined in CountlyDestination.cpp.) */
    void addCrashEvent(const JsonElement& crash);
    void sendCrashLog();

    juce::StringPairArray encodeEvents(const juce::Array<AnalyticsEvent>& batch) const;
    /** "sdk_version", "app_key", "device_id", then "user_details" when the user has properties. */
    juce::StringPairArray generateStandardData() const;
    /** Posts one request; true when the reply has a 2xx status and its first 128 bytes hold
        "success" in any case. Requests give up on a server that does not answer. */
    bool sendEvents(const juce::StringPairArray& parameters);
    bool createWebStream(const juce::URL& url);
    void constructSavedEventsFile(const juce::File& dataDirectory);

    juce::File getSavedEventsFile() const { return savedEventsFile; }
    juce::URL getInputUrl() const { return inputUrl; }

private:
    const juce::String appKey;
    const juce::URL inputUrl;
    bool loggingStopped = false;
    juce::CriticalSection webStreamLock;
    std::unique_ptr<juce::WebInputStream> webStream;
    juce::File savedEventsFile;
    CountlyUser& user;
    const juce::StringPairArray metrics;
    std::mutex crashLock;
    JsonElement pendingCrash;
    const juce::String checksumSalt;

    JUCE_DECLARE_NON_COPYABLE(CountlyDestination)
};

} // namespace vendrosil::analytics
