#pragma once

#include <juce_analytics/juce_analytics.h>

#include "analytics/JsonDocument.h"

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace vendrosil::analytics
{

/** The Countly protocol's key vocabulary. */
namespace countlyKeys
{
constexpr char starRatingEventName[] = "[CLY]_star_rating";
constexpr char ratingKey[] = "rating";
constexpr char platformKey[] = "platform";
constexpr char appVersionKey[] = "app_version";
constexpr char commentKey[] = "comment";
constexpr char emailKey[] = "email";
constexpr char sessionDurationTag[] = "session_duration";
constexpr char metricsTag[] = "metrics";
constexpr char crashTag[] = "crash";
constexpr char sdkVersionTag[] = "sdk_version";
constexpr char sdkVersion[] = "16.02";
constexpr char appKeyTag[] = "app_key";
constexpr char deviceIdTag[] = "device_id";
constexpr char userDetailsTag[] = "user_details";
constexpr char sessionBeginTag[] = "begin_session";
constexpr char sessionEndTag[] = "end_session";
constexpr char segmentationPrefix[] = "_seg_";
constexpr char durationKey[] = "dur";
constexpr char sumKey[] = "sum";
constexpr char countKey[] = "count";
constexpr char timestampKey[] = "timestamp";
constexpr char failureSegmentation[] = "failure_reason";
constexpr char nameKey[] = "key";
constexpr char segmentationKey[] = "segmentation";
constexpr char crashNameKey[] = "_name";
constexpr char crashNonFatalKey[] = "_nonFatal";
constexpr char crashStackTraceKey[] = "_error";
constexpr char crashRunningTime[] = "_run";
constexpr char metricPlatformKey[] = "_os";
constexpr char metricOsVersionKey[] = "_os_version";
constexpr char metricDeviceKey[] = "_device";
constexpr char metricResolutionKey[] = "_resolution";
constexpr char metricAppVersionKey[] = "_app_version";
constexpr char metricLangKey[] = "_lang";
constexpr char metricCpuKey[] = "_cpu";
} // namespace countlyKeys

/** One custom event of the Countly protocol.

    It travels from the message thread to the analytics thread as the tags of a
    juce::AnalyticsDestination::AnalyticsEvent (asTags, then the converting constructor) and goes to
    the server as JSON (asJson).
*/
class CountlyEvent
{
public:
    using Segment = std::pair<juce::String, juce::String>;

    CountlyEvent(const juce::String& eventName);
    /** Rebuilds an event from its tag form; unknown tags and the event's own type and time are ignored. */
    CountlyEvent(const juce::AnalyticsDestination::AnalyticsEvent& event);

    void setName(const juce::String& newName);
    juce::String getName() const;
    void setDuration(double newDuration);
    std::optional<double> getDuration() const;
    void setSum(double newSum);
    std::optional<double> getSum() const;
    void setCount(int newCount);
    int getCount() const;
    void setTimestamp(long long seconds);
    juce::Time getTime() const;
    void addSegmentation(const juce::String& key, const juce::String& value);
    void addSegmentation(const Segment& pair);
    juce::Array<Segment> getSegmentation() const;

    CountlyEvent withSegmentation(const Segment& pair) const;
    CountlyEvent withSegmentation(const juce::String& key, const juce::String& value) const;
    CountlyEvent withSegmentations(const std::vector<Segment>& pairs) const;
    CountlyEvent withSegmentations(const std::map<juce::String, juce::String>& pairs) const;
    CountlyEvent withDuration(double newDuration) const;
    CountlyEvent withSum(double newSum) const;
    CountlyEvent withCount(int newCount) const;

    static CountlyEvent durationEvent(const juce::String& eventName, double duration);
    static CountlyEvent sumEvent(const juce::String& eventName, double sum);
    static CountlyEvent failureEvent(const juce::String& eventName, const juce::String& reason);

    /** Keys are case-insensitive, so segmentation keys equal ignoring case merge into one tag. */
    juce::StringPairArray asTags() const;
    /** Keys "key", "dur", "sum", "count", "timestamp", "segmentation" in that order. */
    JsonElement asJson() const;

private:
    juce::String name;
    std::optional<double> duration;
    std::optional<double> sum;
    int count = 1;
    juce::Array<Segment> segmentation;
    long long timestamp;
};

juce::String keyToSegmentationIdentifier(const juce::String& key);
juce::String segmentationIdentifierToKey(const juce::String& identifier);

} // namespace vendrosil::analytics
