#pragma once

// Pictures for a person to look at, drawn off screen (no display needed): every drawing returns
// an invalid image when something it draws could not be made.

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>
#include <vector>

namespace pictures
{

/** A picture and the file name it is written under. */
using Named = std::pair<juce::String, juce::Image>;

/** Every picture, icon, the wordmark and a line in each scheme font: contact-sheet.png. */
juce::Image drawContactSheet();

/** Each panel with its knobs at both ends of their travel and in the middle: panel-*.png. */
std::vector<Named> drawPanels();

/** Knobs of each size at five values, the push button and the lever off and on, needle meters at
    rest, centre and full: controls.png. */
juce::Image drawControls();

} // namespace pictures
