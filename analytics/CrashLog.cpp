#include "analytics/CrashLog.h"

#include "analytics/CountlyEvent.h"
#include "analytics/Directories.h"
#include "analytics/JsonDocument.h"
#include "analytics/Metrics.h"

#include <cstdint>
#include <cstring>

namespace vendrosil
{

juce::String parseCrashHandlerData(void* crashInfo)
{
    // JUCE hands the signal number over as the pointer's value.
    const auto signalNumber = int(std::uint32_t(reinterpret_cast<std::uintptr_t>(crashInfo) & 0xffffffffu));

    if (const char* description = ::strsignal(signalNumber))
        return juce::String(description);

    return "Unknown error type";
}

namespace analytics
{

namespace detail
{
const juce::Time startTime = juce::Time::getCurrentTime();
} // namespace detail

juce::File getCrashLogFile() { return getUserAnalyticsDirectory().getChildFile("crash-log.json"); }

void writeCrashLog(void* crashInfo)
{
    auto crash = metrics::getCrashMetricsAsJson();
    crash.setStringAttribute(countlyKeys::crashNameKey, parseCrashHandlerData(crashInfo));
    crash.setBoolAttribute(countlyKeys::crashNonFatalKey, false);
    crash.setStringAttribute(countlyKeys::crashStackTraceKey, juce::SystemStats::getStackBacktrace());

    const auto running = juce::Time::getCurrentTime() - detail::startTime;
    crash.setInt64Attribute(countlyKeys::crashRunningTime, juce::int64(running.inSeconds()));

    // Nothing can be done about a failed write while the process is going down.
    JsonDocument(crash).write(getCrashLogFile());
}

} // namespace analytics
} // namespace vendrosil
