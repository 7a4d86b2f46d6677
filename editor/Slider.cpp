#include "editor/Slider.h"

#include <cmath>

namespace veskPluginSuite
{
namespace
{
constexpr float twoPi = juce::MathConstants<float>::twoPi;

// The knob's arc in JUCE's angles, which may not be negative: 210 to 510 degrees.
constexpr float defaultStartAngle = 3.6651917f;
constexpr float defaultEndAngle = 8.901179f;

constexpr double keyboardStep = 0.01;

float pointerAngle(const Slider& slider)
{
    const auto rotary = slider.getRotaryParameters();
    const float start = rotary.startAngleRadians - twoPi;
    const float end = rotary.endAngleRadians - twoPi;
    // JUCE declares the taper conversion non-const although it only reads.
    auto& taper = const_cast<Slider&>(slider);
    const auto proportion =
        juce::jlimit(0.0f, 1.0f, static_cast<float>(taper.valueToProportionOfLength(slider.getValue())));
    return start + (end - start) * proportion;
}

void step(Slider& slider, double proportionDelta)
{
    const double value = slider.getValue();
    const double proportion = slider.valueToProportionOfLength(value);
    double newValue = slider.proportionOfLengthToValue(juce::jlimit(0.0, 1.0, proportion + proportionDelta));

    // Coarse ranges: a hundredth of the travel may round back to where the knob is.
    const double interval = slider.getInterval();
    if (std::abs(newValue - value) < interval)
        newValue = proportionDelta > 0.0 ? value + interval : value - interval;

    slider.juce::Slider::setValue(newValue, juce::sendNotificationAsync);
}
} // namespace

Slider::Slider() : sprites(&mediumSprites()), keyMapper(std::make_unique<vendrosil::SliderKeyMapper<Slider>>(*this))
{
    setRotaryParameters({defaultStartAngle, defaultEndAngle, true});
    setSliderStyle(juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
    setWantsKeyboardFocus(true);
}

Slider::~Slider()
{
    // JUCE ends a drag that is still running only in its own destructor, after the attachment has
    // gone with this class's members, so the host would never see the gesture end.
    if (getThumbBeingDragged() >= 0 && attachedParameter != nullptr)
        attachedParameter->endChangeGesture();
}

void Slider::setAngleRange(utils::Angle<float> startAngle, utils::Angle<float> endAngle)
{
    float start = startAngle;
    float end = endAngle;
    // Panels pass fixed finite angles; anything else would never leave the loop below.
    if (!std::isfinite(start) || !std::isfinite(end))
        return;

    while (start < 0.0f)
    {
        start += twoPi;
        end += twoPi;
    }
    setRotaryParameters({start, end, true});
}

juce::Image Slider::getCurrentSprite() const
{
    const float position = juce::jlimit(0.0f, 1.0f, spritesAngleRangeRadians.convertTo0to1(pointerAngle(*this)));
    const int lastFrame = sprites->getNumSprites() - 1;
    return sprites->getSprite(juce::roundToInt(static_cast<float>(lastFrame) * position));
}

void Slider::paint(juce::Graphics& g)
{
    g.drawImage(getCurrentSprite(), getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit, false);
}

void Slider::resized()
{
    juce::Slider::resized();

    // The strips are drawn at twice the knob size; the smaller side counts.
    const int drawnSize = 2 * juce::jmin(getWidth(), getHeight());
    if (drawnSize <= smallSprites().getImage().getWidth())
        sprites = &smallSprites();
    else if (drawnSize >= largeSprites().getImage().getWidth())
        sprites = &largeSprites();
    else
        sprites = &mediumSprites();
}

void Slider::increment() { veskPluginSuite::increment(*this); }

void Slider::decrement() { veskPluginSuite::decrement(*this); }

void Slider::resetValue() { veskPluginSuite::reset(*this); }

void increment(Slider& slider) { step(slider, keyboardStep); }

void decrement(Slider& slider) { step(slider, -keyboardStep); }

void reset(Slider& slider)
{
    slider.juce::Slider::setValue(slider.getDoubleClickReturnValue(), juce::sendNotificationAsync);
}

utils::Angle<float> calculateAngle(const Slider& slider) { return utils::Angle<float>{pointerAngle(slider)}; }

} // namespace veskPluginSuite
