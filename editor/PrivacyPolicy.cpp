/*
 * Builds the privacy-policy URL from a macro that the build must define, or compilation stops.
 */
#include "editor/PrivacyPolicy.h"

#if !defined(VESK_PRIVACY_POLICY_URL)
#error "The privacy-policy address comes from cmake/VeskSettings.cmake"
#endif

namespace veskPluginSuite
{

juce::URL getPrivacyPolicyUrl() { return juce::URL{VESK_PRIVACY_POLICY_URL}; }

} // namespace veskPluginSuite
