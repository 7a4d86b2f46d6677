/*
 * Draws a clickable on/off button as one of two frames of a sprite sheet loaded from the suite's
 * binary resources: frame 1 when the toggle state is on and frame 0 when it is off. Clicking flips
 * the toggle state, and trigger clicks the button from code.
 */
#include "editor/ToggleButton.h"

#include <VeskPluginSuiteBinaryData.h>

namespace veskPluginSuite
{

ToggleButton::ToggleButton()
    : juce::Button(juce::String{}), keyMapper(std::make_unique<vendrosil::ButtonKeyMapper<ToggleButton>>(*this))
{
    setClickingTogglesState(true);
    const auto picture = juce::ImageFileFormat::loadFrom(binaryData::togglebuttonsprites_png,
                                                         static_cast<size_t>(binaryData::togglebuttonsprites_pngSize));
    setSpriteSheet(std::make_unique<vendrosil::SpriteSheet>(picture, 1, 2));
    setWantsKeyboardFocus(true);
}

ToggleButton::~ToggleButton() = default;

void ToggleButton::setSpriteSheet(std::unique_ptr<vendrosil::SpriteSheet> sheet)
{
    spriteSheet = std::move(sheet);
    repaint();
}

void ToggleButton::paintButton(juce::Graphics& g, bool, bool)
{
    if (spriteSheet == nullptr)
        return;

    // The frame follows the toggle state alone; the highlight and down flags passed in are
    // ignored.
    const bool on = getToggleStateValue().getValue();
    g.drawImage(spriteSheet->getSprite(on ? 1 : 0), getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit,
                false);
}

void trigger(ToggleButton& button) { button.triggerClick(); }

} // namespace veskPluginSuite
