#pragma once

#include "editor/KeyMapper.h"
#include "editor/SpriteSheet.h"
#include "shell/Angle.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace veskPluginSuite
{

class PluginFilter;

/** A rotary knob drawn as one frame of a pre-rendered strip, chosen from its angle. */
class Slider : public juce::Slider
{
public:
    /** The boxes panels give their knobs. */
    struct Sizes
    {
        inline static const juce::Rectangle<int> small{0, 0, 35, 35};
        inline static const juce::Rectangle<int> medium{0, 0, 46, 46};
        inline static const juce::Rectangle<int> large{0, 0, 51, 51};
    };

    // The knob strips: 61 frames each, -150 to +150 degrees in 5 degree steps, drawn at twice the
    // knob size. Each is decoded on first use, once per module, and shared by every knob; decoding
    // all three when the module loads would slow down every host's plug-in scan.
    static const vendrosil::SpriteSheet& smallSprites();
    static const vendrosil::SpriteSheet& mediumSprites();
    static const vendrosil::SpriteSheet& largeSprites();
    /** The angles the strips cover, in radians. */
    static const juce::NormalisableRange<float> spritesAngleRangeRadians;

    Slider();
    ~Slider() override;

    /** Sets the arc from a start and an end angle in radians, clockwise from 12 o'clock; the pair is
        moved up by whole turns until the start is not negative, as JUCE requires. Non-finite angles
        are ignored. */
    void setAngleRange(utils::Angle<float> start, utils::Angle<float> end);

    /** The strip frame for the current value. */
    juce::Image getCurrentSprite() const;

    void paint(juce::Graphics& g) override;
    void resized() override;

    void increment();
    void decrement();
    void resetValue();

private:
    friend class PluginFilter;

    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    // The bound parameter, for a gesture that a drag cut off by the knob's destruction leaves open.
    juce::RangedAudioParameter* attachedParameter = nullptr;
    const vendrosil::SpriteSheet* sprites;
    // Last: it unregisters from the knob before anything else goes.
    std::unique_ptr<vendrosil::SliderKeyMapper<Slider>> keyMapper;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Slider)
};

/** One keyboard step: a hundredth of the travel, and at least one interval of the knob's range. */
void increment(Slider& slider);
void decrement(Slider& slider);
/** Back to the value a double click returns to, the parameter's default once attached. */
void reset(Slider& slider);
/** The knob's pointer angle for its current value, in the strips' angles (0 = 12 o'clock). */
utils::Angle<float> calculateAngle(const Slider& slider);

} // namespace veskPluginSuite
