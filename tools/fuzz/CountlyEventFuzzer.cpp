// Arbitrary tags as they arrive on the analytics thread: rebuilding an event must never crash, and
// the JSON it sends must be valid and carry the rebuilt values.
#include "analytics/CountlyEvent.h"
#include "tools/fuzz/FuzzSupport.h"

#include <cmath>
#include <limits>
#include <vector>

using vendrosil::JsonDocument;
using vendrosil::analytics::CountlyEvent;
using vendrosil::fuzz::require;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vendrosil::fuzz::silenceLogger();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Tags are juce::Strings made by our own code, so always valid text: each byte is taken as one
    // code point, and a zero byte separates the name, the keys and the values.
    juce::StringArray parts;
    std::vector<juce::juce_wchar> current;

    for (size_t i = 0; i <= size; ++i)
    {
        if (i == size || data[i] == 0)
        {
            current.push_back(0);
            parts.add(juce::String(juce::CharPointer_UTF32(current.data())));
            current.clear();
        }
        else
        {
            current.push_back(static_cast<juce::juce_wchar>(data[i]));
        }
    }

    juce::StringPairArray parameters;

    for (int i = 1; i + 1 < parts.size(); i += 2)
        parameters.set(parts[i], parts[i + 1]);

    const CountlyEvent event{juce::AnalyticsDestination::AnalyticsEvent{parts[0], 0, 0, parameters, {}, {}}};

    const auto json = JsonDocument{event.asJson()};
    const auto text = json.toString(true);
    // JUCE's reader refuses an empty property name, which an event may carry as a segmentation key
    // ("_seg_" alone); the server reads it, so such events are only checked for not crashing.
    for (const auto& [key, value] : event.getSegmentation())
        if (key.isEmpty())
            return 0;

    // Likewise the most negative timestamp, whose digits JUCE's reader cannot add up (we refuse it).
    if (event.asTags()["timestamp"] == juce::String(std::numeric_limits<juce::int64>::min()))
        return 0;

    const JsonDocument parsed{text};
    require(parsed.parsedCorrectly(), "event JSON parses");
    // JUCE may write a double's last digit differently the second time, so compare values, not text.
    require(JsonDocument{parsed.getChildElement("segmentation")}.toString(true) ==
                JsonDocument{json.getChildElement("segmentation")}.toString(true),
            "segmentation survives");
    if (const auto sum = event.getSum(); sum.has_value() && std::isfinite(*sum))
        require(std::abs(parsed.getDoubleAttribute("sum", 0.0) - *sum) <= std::abs(*sum) * 1.0e-12, "sum survives");
    require(parsed.getStringAttribute("key", {}) == event.getName(), "name survives");
    require(parsed.getIntAttribute("count", 0) == event.getCount(), "count survives");
    require(juce::String(parsed.getInt64Attribute("timestamp", 0)) == event.asTags()["timestamp"],
            "timestamp survives");

    const CountlyEvent again{juce::AnalyticsDestination::AnalyticsEvent{event.getName(), 0, 0, event.asTags(), {}, {}}};
    require(again.getCount() == event.getCount(), "count survives the tags");
    require(again.getSegmentation().size() <= event.getSegmentation().size(), "tags never add pairs");
    again.asJson();
    return 0;
}
