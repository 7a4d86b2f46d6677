#include "editor/MeterComponent.h"
#include "editor/Slider.h"
#include "editor/ToggleButton.h"
#include "editor/ToggleSwitch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using veskPluginSuite::MeterComponent;
using veskPluginSuite::Slider;
using veskPluginSuite::ToggleButton;
using veskPluginSuite::ToggleSwitch;

namespace
{
/** Rows of every control in the states a person checks by eye: knobs of each size at 0, 0.25, 0.5,
    0.75 and 1; the push button and the lever off and on; meters at 0, 0.5 and 1. Each control sits
    on a lighter cell of exactly its bounds, so anything drawn outside them shows. */
class ControlSheet : public juce::Component
{
public:
    ControlSheet()
    {
        constexpr int cell = 70;
        const double proportions[] = {0.0, 0.25, 0.5, 0.75, 1.0};
        int y = 12;
        for (const auto& size : {Slider::Sizes::small, Slider::Sizes::medium, Slider::Sizes::large})
        {
            for (int column = 0; column < 5; ++column)
            {
                auto& knob = *knobs.add(std::make_unique<Slider>());
                knob.setBounds(size.withPosition(12 + column * cell, y));
                knob.setValue(knob.proportionOfLengthToValue(proportions[column]), juce::dontSendNotification);
                addAndMakeVisible(knob);
            }
            y += size.getHeight() + 12;
        }

        const juce::Rectangle<int> switchBounds[] = {
            {12, y, 32, 32}, {82, y, 32, 32}, {152, y, 40, 31}, {222, y, 40, 31}};
        for (int index = 0; index < 4; ++index)
        {
            auto& control = *switches.add(index < 2 ? std::make_unique<ToggleButton>()
                                                    : std::unique_ptr<ToggleButton>(std::make_unique<ToggleSwitch>()));
            control.setBounds(switchBounds[index]);
            control.setToggleState(index % 2 == 1, juce::dontSendNotification);
            addAndMakeVisible(control);
        }
        y += 32 + 12;

        const float values[] = {0.0f, 0.5f, 1.0f};
        for (int column = 0; column < 3; ++column)
        {
            auto& meter = *meters.add(
                std::make_unique<MeterComponent>(utils::Angle<float>{juce::MathConstants<float>::pi / 6.0f}));
            meter.setBounds(12 + column * 110, y, 88, 39);
            meter.setValue(values[column]);
            addAndMakeVisible(meter);
        }
        setSize(12 + 5 * cell, y + 39 + 12);
    }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(juce::Colour{0xff3a3a3a});
        g.setColour(juce::Colour{0xff8a8a8a});
        for (auto* child : getChildren())
            g.fillRect(child->getBounds());
    }

    juce::OwnedArray<Slider> knobs;

private:
    juce::OwnedArray<ToggleButton> switches;
    juce::OwnedArray<MeterComponent> meters;
};

// The direction of the knob's pointer as a person sees it: the light pixels of the knob's face,
// measured from its centre, in degrees clockwise from 12 o'clock. NaN when there are none.
float pointerAngleDegrees(Slider& knob)
{
    const auto picture = knob.createComponentSnapshot(knob.getLocalBounds(), false, 2.0f);
    const juce::Point<float> centre{picture.getWidth() * 0.5f, picture.getHeight() * 0.5f};
    const float faceRadius = juce::jmin(centre.x, centre.y) * 0.8f;
    juce::Point<float> sum;
    int count = 0;
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
        {
            const juce::Point<float> p{x + 0.5f, y + 0.5f};
            const auto colour = picture.getPixelAt(x, y);
            if (p.getDistanceFrom(centre) < faceRadius && colour.getAlpha() > 200 && colour.getBrightness() > 0.75f)
            {
                sum += p - centre;
                ++count;
            }
        }
    if (count == 0)
        return std::numeric_limits<float>::quiet_NaN();
    return juce::radiansToDegrees(std::atan2(sum.x, -sum.y));
}

TEST(ControlPicture, KnobPointersPointWhereTheirValuesSay)
{
    ControlSheet sheet;
    const float expected[] = {-150.0f, -75.0f, 0.0f, 75.0f, 150.0f};
    for (int index = 0; index < sheet.knobs.size(); ++index)
    {
        auto& knob = *sheet.knobs[index];
        EXPECT_NEAR(pointerAngleDegrees(knob), expected[index % 5], 2.0f)
            << knob.getWidth() << " px knob at " << knob.valueToProportionOfLength(knob.getValue());
    }
}

TEST(ControlPicture, IsWrittenIntoTheBuildFolder)
{
    ControlSheet sheet;
    // At twice the size, the scale the strips are drawn for.
    const auto picture = sheet.createComponentSnapshot(sheet.getLocalBounds(), true, 2.0f);
    ASSERT_EQ(picture.getWidth(), sheet.getWidth() * 2);

    const juce::File file{VESK_TEST_PICTURE_DIR "/controls.png"};
    ASSERT_TRUE(file.getParentDirectory().createDirectory());
    file.deleteFile();
    juce::FileOutputStream stream{file};
    ASSERT_TRUE(stream.openedOk());
    EXPECT_TRUE(juce::PNGImageFormat{}.writeImageToStream(picture, stream));
}

} // namespace
