/*
 * Holds one Countly custom event (name, optional duration and sum, count, a timestamp in whole
 * seconds and an ordered list of segmentation pairs) and converts it to tags, back from tags, and
 * to JSON. asTags writes segmentation keys with the "_seg_" prefix and the converting constructor
 * strips it again. The with… methods and the static makers change a copy and leave the original
 * untouched.
 */
#include "analytics/CountlyEvent.h"
#include "analytics/IntegerText.h"

#include <limits>

namespace vendrosil::analytics
{

namespace
{
// Integer division drops the milliseconds, so 5999 ms gives 5 s.
long long currentTimestamp() { return juce::Time::getCurrentTime().toMilliseconds() / 1000; }

} // namespace

// Every event starts with count 1 (the member's default), no duration or sum, and the current
// time.
CountlyEvent::CountlyEvent(const juce::String& eventName) : name(eventName), timestamp(currentTimestamp()) {}

// Delegates first, so a tag set without a timestamp keeps the time of reading; each key is tested
// against every known name, not just the first that matches.
CountlyEvent::CountlyEvent(const juce::AnalyticsDestination::AnalyticsEvent& event) : CountlyEvent(event.name)
{
    const auto& parameters = event.parameters;

    for (const auto& key : parameters.getAllKeys())
    {
        const auto text = parameters[key];

        // Malformed text does not fail here: "abc" reads as 0 through readDoubleText.
        if (key == countlyKeys::durationKey)
            duration = readDoubleText(text);

        if (key == countlyKeys::sumKey)
            sum = readDoubleText(text);

        // Leading digits are read and overflow wraps, so "12x" gives 12 and an empty tag gives 0.
        if (key == countlyKeys::countKey)
            count = readIntegerText<int>(text);

        // A match anywhere in the key counts and every occurrence of the prefix is stripped, so
        // "_seg_genre" becomes segment "genre"; segments are appended, so repeated keys all stay.
        if (key.contains(countlyKeys::segmentationPrefix))
            segmentation.add({segmentationIdentifierToKey(key), text});

        // Read whole: cutting to 32 bits would turn every time after January 2038 negative.
        if (key == countlyKeys::timestampKey)
            timestamp = readIntegerText<long long>(text);
    }
}

void CountlyEvent::setName(const juce::String& newName) { name = newName; }
juce::String CountlyEvent::getName() const { return name; }
void CountlyEvent::setDuration(double newDuration) { duration = newDuration; }
std::optional<double> CountlyEvent::getDuration() const { return duration; }
void CountlyEvent::setSum(double newSum) { sum = newSum; }
std::optional<double> CountlyEvent::getSum() const { return sum; }
void CountlyEvent::setCount(int newCount) { count = newCount; }
int CountlyEvent::getCount() const { return count; }
void CountlyEvent::setTimestamp(long long seconds) { timestamp = seconds; }
juce::Time CountlyEvent::getTime() const
{
    // Timestamps come from outside as text; keep the conversion to milliseconds from overflowing.
    constexpr auto limit = std::numeric_limits<juce::int64>::max() / 1000;
    // The limit is 9223372036854775, so after clamping the product is at most 9223372036854775000
    // and stays inside int64; a larger timestamp reads as that limit.
    return juce::Time(static_cast<juce::int64>(juce::jlimit<long long>(-limit, limit, timestamp)) * 1000);
}

void CountlyEvent::addSegmentation(const juce::String& key, const juce::String& value)
{
    segmentation.add({key, value});
}

void CountlyEvent::addSegmentation(const Segment& pair) { segmentation.add(pair); }

juce::Array<CountlyEvent::Segment> CountlyEvent::getSegmentation() const { return segmentation; }

// The copy gets the new pair; this event keeps its own list.
CountlyEvent CountlyEvent::withSegmentation(const Segment& pair) const
{
    auto copy = *this;
    copy.addSegmentation(pair);
    return copy;
}

CountlyEvent CountlyEvent::withSegmentation(const juce::String& key, const juce::String& value) const
{
    return withSegmentation(Segment{key, value});
}

// Pairs are appended in vector order, after any already present.
CountlyEvent CountlyEvent::withSegmentations(const std::vector<Segment>& pairs) const
{
    auto copy = *this;

    for (const auto& pair : pairs)
        copy.addSegmentation(pair);

    return copy;
}

// A std::map visits its pairs in key order, so they are appended sorted by key.
CountlyEvent CountlyEvent::withSegmentations(const std::map<juce::String, juce::String>& pairs) const
{
    auto copy = *this;

    for (const auto& pair : pairs)
        copy.addSegmentation(pair.first, pair.second);

    return copy;
}

CountlyEvent CountlyEvent::withDuration(double newDuration) const
{
    auto copy = *this;
    copy.setDuration(newDuration);
    return copy;
}

CountlyEvent CountlyEvent::withSum(double newSum) const
{
    auto copy = *this;
    copy.setSum(newSum);
    return copy;
}

CountlyEvent CountlyEvent::withCount(int newCount) const
{
    auto copy = *this;
    copy.setCount(newCount);
    return copy;
}

// Each maker builds a fresh event stamped now and applies one with… step: durationEvent("load",
// 2.5) has dur 2.5 and count 1.
CountlyEvent CountlyEvent::durationEvent(const juce::String& eventName, double duration)
{
    return CountlyEvent(eventName).withDuration(duration);
}

CountlyEvent CountlyEvent::sumEvent(const juce::String& eventName, double sum)
{
    return CountlyEvent(eventName).withSum(sum);
}

CountlyEvent CountlyEvent::failureEvent(const juce::String& eventName, const juce::String& reason)
{
    // The reason travels as the "failure_reason" segment, so in tag form it is
    // "_seg_failure_reason".
    return CountlyEvent(eventName).withSegmentation(countlyKeys::failureSegmentation, reason);
}

juce::StringPairArray CountlyEvent::asTags() const
{
    juce::StringPairArray tags;

    // Duration and sum appear only when set, while timestamp and count are always written.
    if (duration.has_value())
        tags.set(countlyKeys::durationKey, juce::String(*duration));

    if (sum.has_value())
        tags.set(countlyKeys::sumKey, juce::String(*sum));

    tags.set(countlyKeys::timestampKey, juce::String(static_cast<juce::int64>(timestamp)));
    tags.set(countlyKeys::countKey, juce::String(count));

    // Setting an existing tag replaces its value, so among repeated segmentation keys the last one
    // wins.
    for (const auto& [key, value] : segmentation)
        tags.set(keyToSegmentationIdentifier(key), value);

    return tags;
}

JsonElement CountlyEvent::asJson() const
{
    JsonElement json;
    json.setStringAttribute(countlyKeys::nameKey, name);

    if (duration.has_value())
        json.setDoubleAttribute(countlyKeys::durationKey, *duration);

    if (sum.has_value())
        json.setDoubleAttribute(countlyKeys::sumKey, *sum);

    json.setIntAttribute(countlyKeys::countKey, count);
    // The timestamp goes out in seconds, not the milliseconds getTime works with.
    json.setInt64Attribute(countlyKeys::timestampKey, static_cast<juce::int64>(timestamp));

    JsonElement segments;

    for (const auto& [key, value] : segmentation)
        segments.setStringAttribute(key, value);

    // The key is set even with no segments; the child then holds the element's empty default value
    // rather than an object.
    json.setChildElement(countlyKeys::segmentationKey, segments);
    return json;
}

juce::String keyToSegmentationIdentifier(const juce::String& key) { return countlyKeys::segmentationPrefix + key; }

juce::String segmentationIdentifierToKey(const juce::String& identifier)
{
    return identifier.replace(countlyKeys::segmentationPrefix, "");
}

} // namespace vendrosil::analytics
