#pragma once

#include <juce_core/juce_core.h>

namespace veskPluginSuite
{

/** The maker's privacy policy: "/privacy-policy" on the vendor web site of the build settings,
    an https address checked when the build is configured. */
juce::URL getPrivacyPolicyUrl();

} // namespace veskPluginSuite
