#pragma once

#include <juce_core/juce_core.h>

namespace vendrosil
{
juce::String getProjectName();
juce::String getProjectVersion();
} // namespace vendrosil

namespace veskPluginSuite
{
/** The deliverable's display name. Each bundle defines it in its entry point, so the shared
    code can report the name of whichever plug-in it was linked into. */
juce::String getPluginName();
} // namespace veskPluginSuite
