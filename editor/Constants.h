#pragma once

#include <juce_graphics/juce_graphics.h>

namespace veskPluginSuite::constants
{

/** Space around the text of the large dialog buttons (top 8, left 16, bottom 8, right 16). */
extern const juce::BorderSize<float> largeButtonPadding;

} // namespace veskPluginSuite::constants
