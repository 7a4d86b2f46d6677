#pragma once

#include <juce_core/juce_core.h>

namespace vendrosil
{

/** The text of the signal whose number JUCE's crash handler passes as the pointer's value;
    "Unknown error type" when the system has no text for it. */
juce::String parseCrashHandlerData(void* crashInfo);

namespace analytics
{

namespace detail
{
/** When the bundle was loaded: set while its static objects are initialised. */
extern const juce::Time startTime;
} // namespace detail

/** "crash-log.json" in the per-user analytics folder. The next analytics controller that is built
    sends it once and deletes it. */
juce::File getCrashLogFile();

/** A crash handler of JUCE's type: writes the device's crash metrics, the signal, the stack
    backtrace and the running time to getCrashLogFile(). Nothing installs it. */
void writeCrashLog(void* crashInfo);

} // namespace analytics
} // namespace vendrosil
