#pragma once

#include <juce_analytics/juce_analytics.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace vendrosil::analytics::test
{

// Matching the analytics build settings is not needed here: each test configures its own server.
constexpr char testAppKey[] = "0123456789abcdef0123456789abcdef01234567";
constexpr char testSalt[] = "abcdefghijklmnopqrstuvwxyzab";

/** A fresh folder that is deleted with everything in it. */
struct TemporaryFolder
{
    TemporaryFolder()
        : folder(juce::File::getSpecialLocation(juce::File::tempDirectory)
                     .getChildFile("vesk-countly-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
    }
    ~TemporaryFolder() { folder.deleteRecursively(); }

    const juce::File folder;
};

/** For gmock's container matchers, which juce::StringArray does not satisfy. */
inline std::vector<std::string> strings(const juce::StringArray& array)
{
    std::vector<std::string> result;

    for (const auto& text : array)
        result.push_back(text.toStdString());

    return result;
}

inline juce::AnalyticsDestination::AnalyticsEvent makeEvent(const juce::String& name, int type,
                                                            const juce::StringPairArray& parameters = {})
{
    juce::AnalyticsDestination::AnalyticsEvent event;
    event.name = name;
    event.eventType = type;
    event.timestamp = juce::Time::getMillisecondCounter();
    event.parameters = parameters;
    event.userID = "device";
    return event;
}

inline juce::StringPairArray pairs(std::initializer_list<std::pair<const char*, const char*>> list)
{
    juce::StringPairArray result;

    for (const auto& pair : list)
        result.set(pair.first, pair.second);

    return result;
}

/** Polls the condition every 10 ms; false when it is still not met after the time-out. */
template<typename Condition>
bool waitUntil(Condition condition, int timeoutMilliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);

    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;

        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    return true;
}

} // namespace vendrosil::analytics::test
