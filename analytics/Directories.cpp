/*
 * Builds per-user paths from JUCE's user application-data folder, adding "Application Support" on
 * macOS, then "Vendrosil", getProjectName() and, for analytics, "Analytics".
 */
#include "analytics/Directories.h"

#include "shell/PluginIdentity.h"

namespace vendrosil
{

juce::File getUserSettingsDirectory()
{
    auto applicationSupport = juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory);

#if JUCE_MAC
    applicationSupport = applicationSupport.getChildFile("Application Support");
#endif

    return applicationSupport.getChildFile("Vendrosil").getChildFile(getProjectName());
}

juce::File getUserAnalyticsDirectory() { return getUserSettingsDirectory().getChildFile("Analytics"); }

} // namespace vendrosil
