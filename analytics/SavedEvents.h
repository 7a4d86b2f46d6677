#pragma once

#include <juce_analytics/juce_analytics.h>

#include "analytics/JsonDocument.h"

#include <deque>

namespace vendrosil::analytics
{

/** Writes {"events": [...]} in queue order, replacing the file in one step. */
juce::Result saveEventQueueToFile(const juce::File& file,
                                  const std::deque<juce::AnalyticsDestination::AnalyticsEvent>& queue);

/** Keeps the events the file already holds and adds the queue after them, replacing the file in one
    step, so that a second bundle saving its own queue does not wipe the first one's. */
juce::Result appendEventQueueToFile(const juce::File& file,
                                    const std::deque<juce::AnalyticsDestination::AnalyticsEvent>& queue);

/** The events of the file; a file that does not parse is logged and gives none. */
std::deque<juce::AnalyticsDestination::AnalyticsEvent> restoreEventQueueFromFile(juce::File file);

juce::Array<JsonElement> stringPairArrayToJson(const juce::StringPairArray& pairs);
/** Keys are compared ignoring case: a later pair replaces an earlier one with the same key. */
juce::StringPairArray jsonToStringPairArray(const juce::Array<JsonElement>& elements);

} // namespace vendrosil::analytics
