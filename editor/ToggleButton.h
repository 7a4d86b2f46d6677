#pragma once

#include "editor/KeyMapper.h"
#include "editor/SpriteSheet.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace veskPluginSuite
{

class PluginFilter;

/** A two-state button drawn as one of two sprite frames: frame 0 off, frame 1 on. There is no hover
    or pressed picture. */
class ToggleButton : public juce::Button
{
public:
    ToggleButton();
    ~ToggleButton() override;

    /** Takes the sheet (an empty pointer draws nothing) and repaints. */
    void setSpriteSheet(std::unique_ptr<vendrosil::SpriteSheet> sheet);

    void paintButton(juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    friend class PluginFilter;

    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> attachment;
    std::unique_ptr<vendrosil::SpriteSheet> spriteSheet;
    // Last: it unregisters from the button before anything else goes.
    std::unique_ptr<vendrosil::ButtonKeyMapper<ToggleButton>> keyMapper;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ToggleButton)
};

/** Clicks the button as a mouse click would, which toggles it. */
void trigger(ToggleButton& button);

} // namespace veskPluginSuite
