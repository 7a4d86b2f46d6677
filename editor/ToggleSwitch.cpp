/*
 * Replaces the sheet that the base button loaded in its own constructor with the lever sprites;
 * the base's state handling and painting stay unchanged.
 */
#include "editor/ToggleSwitch.h"

#include <VeskPluginSuiteBinaryData.h>

namespace veskPluginSuite
{

ToggleSwitch::ToggleSwitch()
{
    const auto picture = juce::ImageFileFormat::loadFrom(binaryData::toggleswitchsprites_png,
                                                         static_cast<size_t>(binaryData::toggleswitchsprites_pngSize));
    setSpriteSheet(std::make_unique<vendrosil::SpriteSheet>(picture, 1, 2));
}

} // namespace veskPluginSuite
