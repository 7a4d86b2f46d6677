#pragma once

#include <juce_core/juce_core.h>

/** The analytics settings fixed at build time (cmake/VeskSettings.cmake), the same for both
    plug-ins. Only these functions see them, so the checksum salt lives in one place. */
namespace vendrosil::analytics::settings
{

/** Base address of the Countly server, without the "/i" endpoint. */
juce::String getServerAddress();
/** The Countly application key: 40 lowercase hexadecimal digits. */
juce::String getApplicationKey();
/** The request checksum salt: 28 lowercase letters, or empty for requests without a checksum.
    Never log it or write it anywhere. */
juce::String getChecksumSalt();

} // namespace vendrosil::analytics::settings
