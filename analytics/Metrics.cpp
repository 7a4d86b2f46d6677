/*
 * Gathers device facts from JUCE's system queries and packs them into JSON elements under the
 * Countly metric keys. Each getter asks the system afresh on every call, and no state is shared.
 * The operating-system name is split at its last blank into a platform and a version. One builder
 * serves session metrics; the crash builder adds the CPU model and leaves out the language.
 */
#include "analytics/Metrics.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include "analytics/CountlyEvent.h"
#include "shell/PluginIdentity.h"

namespace vendrosil::analytics::metrics
{

juce::String platformNameOf(const juce::String& operatingSystemName)
{
    // Without a blank the whole name is both the platform and the version; "Windows 10", for
    // example, splits into "Windows" and "10".
    if (!operatingSystemName.containsChar(' '))
        return operatingSystemName;

    return operatingSystemName.upToLastOccurrenceOf(" ", false, false);
}

juce::String osVersionOf(const juce::String& operatingSystemName)
{
    if (!operatingSystemName.containsChar(' '))
        return operatingSystemName;

    return operatingSystemName.fromLastOccurrenceOf(" ", false, false);
}

juce::String getPlatformName() { return platformNameOf(juce::SystemStats::getOperatingSystemName()); }

juce::String getOsVersion() { return osVersionOf(juce::SystemStats::getOperatingSystemName()); }

juce::String getDeviceDescription() { return juce::SystemStats::getDeviceDescription(); }

juce::String getScreenArea()
{
    // The primary display can be absent, for instance without a desktop, and then the area is
    // empty; otherwise it reads like "1920x1080".
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return juce::String(display->totalArea.getWidth()) + "x" + juce::String(display->totalArea.getHeight());

    return {};
}

juce::String getDisplayLanguage() { return juce::SystemStats::getDisplayLanguage(); }

juce::String getCpuModel() { return juce::SystemStats::getCpuModel(); }

JsonElement getMetricsAsJson()
{
    JsonElement element;
    // withAttribute returns the same element, so the chain fills one object in the order written.
    element.withAttribute(countlyKeys::metricPlatformKey, getPlatformName())
        .withAttribute(countlyKeys::metricOsVersionKey, getOsVersion())
        .withAttribute(countlyKeys::metricDeviceKey, getDeviceDescription())
        .withAttribute(countlyKeys::metricResolutionKey, getScreenArea())
        .withAttribute(countlyKeys::metricAppVersionKey, getProjectVersion())
        .withAttribute(countlyKeys::metricLangKey, getDisplayLanguage());
    return element;
}

JsonElement getCrashMetricsAsJson()
{
    JsonElement element;
    element.withAttribute(countlyKeys::metricAppVersionKey, getProjectVersion())
        .withAttribute(countlyKeys::metricPlatformKey, getPlatformName())
        .withAttribute(countlyKeys::metricOsVersionKey, getOsVersion())
        .withAttribute(countlyKeys::metricDeviceKey, getDeviceDescription())
        .withAttribute(countlyKeys::metricCpuKey, getCpuModel())
        .withAttribute(countlyKeys::metricResolutionKey, getScreenArea());
    return element;
}

} // namespace vendrosil::analytics::metrics
