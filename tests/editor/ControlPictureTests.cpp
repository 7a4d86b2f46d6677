#include "tools/pictures/ControlSheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using pictures::ControlSheet;
using veskPluginSuite::Slider;

namespace
{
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

} // namespace
