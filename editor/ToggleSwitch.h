#pragma once

#include "editor/ToggleButton.h"

namespace veskPluginSuite
{

/** A lever switch: a toggle button with the lever pictures, off to the left and on to the right. */
class ToggleSwitch : public ToggleButton
{
public:
    ToggleSwitch();
};

} // namespace veskPluginSuite
