/*
 * Supplies the project's display name and version as fixed strings.
 */
#include "shell/PluginIdentity.h"

namespace vendrosil
{
juce::String getProjectName() { return "Vesk Plug-In Suite"; }
juce::String getProjectVersion() { return "2.0.1"; }
} // namespace vendrosil
