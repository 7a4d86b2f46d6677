#include "analytics/CountlyDestination.h"

#include <juce_cryptography/juce_cryptography.h>

#include "analytics/CountlyEvent.h"
#include "analytics/Metrics.h"
#include "analytics/SavedEvents.h"

namespace vendrosil::analytics
{

namespace
{
constexpr int maximumBatchSize = 20;
constexpr int batchPeriodMilliseconds = 1000;
constexpr int stopTimeoutMilliseconds = 1000;
constexpr int replyBytesToRead = 128;
// Well inside the stop's wait, so that a silent server or a slow name lookup ends the request by
// itself. JUCE hands it to curl as a connect time-out and a low-speed limit, in whole seconds.
constexpr int connectionTimeoutMilliseconds = 500;

bool isSuccessStatus(int status) { return status >= 200 && status < 300; }

enum EventType
{
    customEvent = 0,
    sessionBegin = 1,
    sessionEnd = 2,
    sessionUpdate = 3
};

bool isSessionEvent(int type) { return type == sessionBegin || type == sessionEnd || type == sessionUpdate; }
} // namespace

juce::URL getCountlyInputUrl(juce::URL serverUrl)
{
    return juce::URL(serverUrl.toString(false).trimCharactersAtEnd("/")).getChildURL("i");
}

juce::String jsonToTransmittableString(const JsonElement& element) { return JsonDocument(element).toString(true); }

juce::StringPairArray getMetrics()
{
    juce::StringPairArray pairs;
    pairs.set(countlyKeys::metricsTag, jsonToTransmittableString(metrics::getMetricsAsJson()));
    return pairs;
}

juce::StringPairArray encodeSessionEvent(const AnalyticsEvent& event, const juce::StringPairArray& metricsPairs)
{
    juce::StringPairArray pairs;

    switch (event.eventType)
    {
    case sessionBegin:
        pairs.set(countlyKeys::sessionBeginTag, "1");
        pairs.addArray(metricsPairs);
        break;
    case sessionEnd:
        pairs.set(countlyKeys::sessionEndTag, "1");
        pairs.addArray(event.parameters);
        break;
    case sessionUpdate:
        pairs.addArray(event.parameters);
        break;
    default:
        break;
    }

    return pairs;
}

juce::StringPairArray encodeSessionEvents(const juce::Array<AnalyticsEvent>& events,
                                          const juce::StringPairArray& metricsPairs)
{
    juce::StringPairArray pairs;

    for (const auto& event : events)
        pairs.addArray(encodeSessionEvent(event, metricsPairs));

    return pairs;
}

juce::String juceAnalyticsEventsToTransmittableString(const juce::Array<AnalyticsEvent>& events)
{
    juce::StringArray objects;

    for (const auto& event : events)
        objects.add(jsonToTransmittableString(CountlyEvent(event).asJson()));

    return "[" + objects.joinIntoString(",") + "]";
}

juce::StringPairArray encodeUserEvents(const juce::Array<AnalyticsEvent>& events)
{
    juce::StringPairArray pairs;

    if (!events.isEmpty())
        pairs.set("events", juceAnalyticsEventsToTransmittableString(events));

    return pairs;
}

void appendChecksum256(juce::URL& url, const juce::String& salt)
{
    // The text after the last "?" is exactly the form-encoded body that the request will carry.
    const auto signedText = url.toString(true).fromLastOccurrenceOf("?", false, true) + salt;
    const juce::SHA256 digest(signedText.toRawUTF8(), signedText.getNumBytesAsUTF8());
    url = url.withParameter("checksum256", digest.toHexString().toLowerCase());
}

bool updateSessionParametersValid(const juce::StringPairArray& parameters)
{
    return parameters.size() == 1 && parameters.containsKey(countlyKeys::sessionDurationTag);
}

CountlyDestination::CountlyDestination(const juce::File& dataDirectory, CountlyUser& userToUse,
                                       const juce::String& applicationKey, const juce::URL& serverUrl,
                                       const juce::String& salt)
    : juce::ThreadedAnalyticsDestination("CountlyAnalyticsThread"), appKey(applicationKey),
      inputUrl(getCountlyInputUrl(serverUrl)), user(userToUse), metrics(getMetrics()), checksumSalt(salt)
{
    constructSavedEventsFile(dataDirectory);
    startAnalyticsThread(batchPeriodMilliseconds);
}

CountlyDestination::~CountlyDestination() { stopAnalyticsThread(stopTimeoutMilliseconds); }

int CountlyDestination::getMaximumBatchSize() { return maximumBatchSize; }

bool CountlyDestination::logBatchedEvents(const juce::Array<AnalyticsEvent>& batch)
{
    sendCrashLog();
    return sendEvents(encodeEvents(batch));
}

void CountlyDestination::stopLoggingEvents()
{
    const juce::ScopedLock guard(webStreamLock);
    loggingStopped = true;

    if (webStream != nullptr)
        webStream->cancel();
}

void CountlyDestination::constructSavedEventsFile(const juce::File& dataDirectory)
{
    if (!dataDirectory.exists())
        dataDirectory.createDirectory();

    savedEventsFile = dataDirectory.getChildFile("events.json");
}

void CountlyDestination::saveUnloggedEvents(const std::deque<AnalyticsEvent>& queue)
{
    if (queue.empty())
        return;

    const auto result = storeEventQueue(savedEventsFile, queue);

    if (result.failed())
    {
        juce::Logger::writeToLog("Failed to save analytics events. Reason:");
        juce::Logger::writeToLog(result.getErrorMessage());
    }
}

void CountlyDestination::restoreUnloggedEvents(std::deque<AnalyticsEvent>& queue)
{
    // A stop may come while a long file is read: what is not restored by then goes back.
    SavedEventsTake take(savedEventsFile, [] { return juce::Thread::currentThreadShouldExit(); });
    queue = take.restore();
}

void CountlyDestination::addCrashEvent(const JsonElement& crash)
{
    const std::lock_guard<std::mutex> guard(crashLock);
    pendingCrash = crash;
}

void CountlyDestination::sendCrashLog()
{
    // Taken out under the lock but sent outside it: the message thread must never wait for a
    // request, which could hang until the destination is stopped from that very thread.
    JsonElement crash;
    {
        const std::lock_guard<std::mutex> guard(crashLock);
        std::swap(crash, pendingCrash);
    }

    if (!crash.isValid())
        return;

    auto parameters = generateStandardData();
    parameters.set(countlyKeys::crashTag, jsonToTransmittableString(crash));
    sendEvents(parameters); // tried once, whatever the outcome
}

juce::StringPairArray CountlyDestination::generateStandardData() const
{
    juce::StringPairArray parameters;
    parameters.set(countlyKeys::sdkVersionTag, countlyKeys::sdkVersion);
    parameters.set(countlyKeys::appKeyTag, appKey);
    parameters.set(countlyKeys::deviceIdTag, user.getUserId());

    if (user.hasProperties())
    {
        JsonElement details;
        details.setChildElement("custom", user.getPropertiesAsJsonElement());
        parameters.set(countlyKeys::userDetailsTag, jsonToTransmittableString(details));
    }

    return parameters;
}

juce::StringPairArray CountlyDestination::encodeEvents(const juce::Array<AnalyticsEvent>& batch) const
{
    juce::Array<AnalyticsEvent> sessionEvents;
    juce::Array<AnalyticsEvent> customEvents;

    for (const auto& event : batch)
    {
        if (isSessionEvent(event.eventType))
            sessionEvents.add(event);
        else if (event.eventType == customEvent)
            customEvents.add(event);
    }

    auto parameters = generateStandardData();
    parameters.addArray(encodeSessionEvents(sessionEvents, metrics));
    parameters.addArray(encodeUserEvents(customEvents));
    return parameters;
}

bool CountlyDestination::createWebStream(const juce::URL& url)
{
    const juce::ScopedLock guard(webStreamLock);

    if (loggingStopped)
        return false;

    webStream = std::make_unique<juce::WebInputStream>(url, true);
    webStream->withConnectionTimeout(connectionTimeoutMilliseconds);
    return true;
}

bool CountlyDestination::sendEvents(const juce::StringPairArray& parameters)
{
    auto url = inputUrl.withParameters(parameters);

    if (checksumSalt.isNotEmpty())
        appendChecksum256(url, checksumSalt);

    if (!createWebStream(url))
        return false;

    // Only this thread replaces or drops the stream; the message thread may cancel it meanwhile,
    // which makes connect or the read give up.
    if (!webStream->connect(nullptr))
        return false;

    const auto status = webStream->getStatusCode();
    juce::MemoryBlock reply;
    webStream->readIntoMemoryBlock(reply, replyBytesToRead);

    {
        // The request is over: nothing left for a stop to cancel.
        const juce::ScopedLock guard(webStreamLock);
        webStream.reset();
    }

    // An error page may well say "unsuccessful": only a 2xx reply can report a delivery.
    return isSuccessStatus(status) && reply.toString().containsIgnoreCase("success");
}

} // namespace vendrosil::analytics
