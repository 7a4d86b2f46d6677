#pragma once

#include <juce_core/juce_core.h>

namespace vendrosil
{

/** The suite's per-user folder, shared by both plug-ins and never created here.

    On macOS it is ~/Library/Application Support/Vendrosil/Vesk Plug-In Suite. Elsewhere JUCE's
    user application-data folder stands in for "Application Support": on Linux that is
    $HOME/.config (unless ~/.config/user-dirs.dirs names another XDG_CONFIG_HOME), so pointing
    HOME at another folder moves every analytics file with it; the tests rely on that. */
juce::File getUserSettingsDirectory();

/** The "Analytics" child of getUserSettingsDirectory(): consent, device identifier, saved
    events and crash report live here. Not created here either. */
juce::File getUserAnalyticsDirectory();

} // namespace vendrosil
