#include "analytics/AnalyticsSettings.h"

#if !defined(VESK_ANALYTICS_SERVER_URL) || !defined(VESK_ANALYTICS_APP_KEY) || !defined(VESK_ANALYTICS_CHECKSUM_SALT)
#error "The analytics build settings come from cmake/VeskSettings.cmake"
#endif

namespace vendrosil::analytics::settings
{

juce::String getServerAddress() { return VESK_ANALYTICS_SERVER_URL; }

juce::String getApplicationKey() { return VESK_ANALYTICS_APP_KEY; }

juce::String getChecksumSalt() { return VESK_ANALYTICS_CHECKSUM_SALT; }

} // namespace vendrosil::analytics::settings
