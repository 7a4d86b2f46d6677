#include "analytics/SavedEvents.h"

namespace vendrosil::analytics
{

namespace
{
constexpr char eventsKey[] = "events";
constexpr char nameKey[] = "name";
constexpr char eventTypeKey[] = "eventType";
constexpr char timestampKey[] = "timestamp";
constexpr char parametersKey[] = "parameters";
constexpr char userIdKey[] = "userID";
constexpr char userPropertiesKey[] = "userProperties";
constexpr char pairKey[] = "key";
constexpr char pairValue[] = "value";

using EventQueue = std::deque<juce::AnalyticsDestination::AnalyticsEvent>;

JsonElement eventToJson(const juce::AnalyticsDestination::AnalyticsEvent& event)
{
    JsonElement element;
    element.setStringAttribute(nameKey, event.name);
    element.setIntAttribute(eventTypeKey, event.eventType);
    element.setInt64Attribute(timestampKey, static_cast<juce::int64>(event.timestamp));
    element.setChildArray(parametersKey, stringPairArrayToJson(event.parameters));
    element.setStringAttribute(userIdKey, event.userID);
    element.setChildArray(userPropertiesKey, stringPairArrayToJson(event.userProperties));
    return element;
}

juce::AnalyticsDestination::AnalyticsEvent jsonToEvent(const JsonElement& element)
{
    juce::AnalyticsDestination::AnalyticsEvent event;
    event.name = element.getStringAttribute(nameKey, {});
    event.eventType = element.getIntAttribute(eventTypeKey, 0);
    // The low 32 bits: the field is JUCE's unsigned millisecond counter.
    event.timestamp = static_cast<juce::uint32>(static_cast<juce::uint64>(element.getInt64Attribute(timestampKey, 0)));
    event.parameters = jsonToStringPairArray(element.getChildArray(parametersKey));
    event.userID = element.getStringAttribute(userIdKey, {});
    event.userProperties = jsonToStringPairArray(element.getChildArray(userPropertiesKey));
    return event;
}
} // namespace

juce::Array<JsonElement> stringPairArrayToJson(const juce::StringPairArray& pairs)
{
    juce::Array<JsonElement> elements;

    for (const auto& key : pairs.getAllKeys())
    {
        JsonElement pair;
        pair.setStringAttribute(pairKey, key);
        pair.setStringAttribute(pairValue, pairs[key]);
        elements.add(pair);
    }

    return elements;
}

juce::StringPairArray jsonToStringPairArray(const juce::Array<JsonElement>& elements)
{
    juce::StringPairArray pairs;

    for (const auto& element : elements)
        pairs.set(element.getStringAttribute(pairKey, {}), element.getStringAttribute(pairValue, {}));

    return pairs;
}

juce::Result saveEventQueueToFile(const juce::File& file, const EventQueue& queue)
{
    juce::Array<JsonElement> events;

    for (const auto& event : queue)
        events.add(eventToJson(event));

    JsonElement root;
    root.setChildArray(eventsKey, events);
    return JsonDocument(root).write(file);
}

juce::Result appendEventQueueToFile(const juce::File& file, const EventQueue& queue)
{
    auto merged = restoreEventQueueFromFile(file);
    merged.insert(merged.end(), queue.begin(), queue.end());
    return saveEventQueueToFile(file, merged);
}

EventQueue restoreEventQueueFromFile(juce::File file)
{
    const JsonDocument document(file.loadFileAsString());

    if (!document.parsedCorrectly())
    {
        juce::Logger::writeToLog("Failed to parse events");
        juce::Logger::writeToLog(document.getParseResult().getErrorMessage());
        return {};
    }

    EventQueue queue;

    for (const auto& element : document.getChildArray(eventsKey))
        queue.push_back(jsonToEvent(element));

    return queue;
}

} // namespace vendrosil::analytics
