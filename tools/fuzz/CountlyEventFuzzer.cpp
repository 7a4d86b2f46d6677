// Arbitrary tags as they arrive on the analytics thread: rebuilding an event must never crash, and
// the JSON it sends must be valid and carry the rebuilt values.
#include "analytics/CountlyEvent.h"
#include "tools/fuzz/FuzzSupport.h"

using vendrosil::JsonDocument;
using vendrosil::analytics::CountlyEvent;
using vendrosil::fuzz::require;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vendrosil::fuzz::silenceLogger();
    return 0;
}

// The input is split at zero bytes: the event name, then alternating keys and values.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    juce::StringArray parts;
    size_t start = 0;

    for (size_t i = 0; i <= size; ++i)
    {
        if (i == size || data[i] == 0)
        {
            parts.add(juce::String::fromUTF8(reinterpret_cast<const char*>(data + start), static_cast<int>(i - start)));
            start = i + 1;
        }
    }

    juce::StringPairArray parameters;

    for (int i = 1; i + 1 < parts.size(); i += 2)
        parameters.set(parts[i], parts[i + 1]);

    const CountlyEvent event{juce::AnalyticsDestination::AnalyticsEvent{parts[0], 0, 0, parameters, {}, {}}};

    const auto json = JsonDocument{event.asJson()};
    const auto text = json.toString(true);
    const JsonDocument parsed{text};
    require(parsed.parsedCorrectly(), "event JSON parses");
    require(parsed.toString(true) == text, "event JSON is stable");
    require(parsed.getStringAttribute("key", {}) == event.getName(), "name survives");
    require(parsed.getIntAttribute("count", 0) == event.getCount(), "count survives");
    require(parsed.getInt64Attribute("timestamp", 0) == event.getTime().toMilliseconds() / 1000, "timestamp survives");

    const CountlyEvent again{juce::AnalyticsDestination::AnalyticsEvent{event.getName(), 0, 0, event.asTags(), {}, {}}};
    require(again.getCount() == event.getCount(), "count survives the tags");
    require(again.getSegmentation().size() <= event.getSegmentation().size(), "tags never add pairs");
    again.asJson();
    return 0;
}
