#include "analytics/AnalyticsSettings.h"

// Generated at configure time (cmake/VeskSettings.cmake), so the values stay off command lines.
#include "analytics/AnalyticsBuildSettings.h"

namespace vendrosil::analytics::settings
{

juce::String getServerAddress() { return VESK_ANALYTICS_SERVER_URL; }

juce::String getApplicationKey() { return VESK_ANALYTICS_APP_KEY; }

juce::String getChecksumSalt() { return VESK_ANALYTICS_CHECKSUM_SALT; }

} // namespace vendrosil::analytics::settings
