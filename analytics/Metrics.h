#pragma once

#include <juce_core/juce_core.h>

#include "analytics/JsonDocument.h"

/** Device metrics sent with a session begin and carried by a crash report. */
namespace vendrosil::analytics::metrics
{

/** The operating-system name up to its last blank; the whole name when it has none. */
juce::String getPlatformName();
/** The operating-system name after its last blank; the whole name when it has none. */
juce::String getOsVersion();
juce::String getDeviceDescription();
/** "<width>x<height>" of the primary display in logical pixels; empty without a display. */
juce::String getScreenArea();
juce::String getDisplayLanguage();
juce::String getCpuModel();

/** "_os", "_os_version", "_device", "_resolution", "_app_version", "_lang", in that order. */
JsonElement getMetricsAsJson();
/** "_app_version", "_os", "_os_version", "_device", "_cpu", "_resolution", in that order. */
JsonElement getCrashMetricsAsJson();

/** The split used by getPlatformName and getOsVersion, for any name. */
juce::String platformNameOf(const juce::String& operatingSystemName);
juce::String osVersionOf(const juce::String& operatingSystemName);

} // namespace vendrosil::analytics::metrics
