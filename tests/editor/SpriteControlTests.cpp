/*
 * Tests the sprite-drawn controls and the needle meter on their own, with no plug-in around them.
 * Knobs choose one of three 61-frame strips by their smaller side and turn value and arc into a
 * frame index; the push button and the switch show frame 0 or 1 by toggle state; the meter turns a
 * 0 to 1 value into a needle from a pivot below its box. The paint tests compare each control's
 * allocations with those of the bare drawing call it makes, using the counters from
 * AllocationCounter.h. The last test records which area a meter update marks for repainting.
 */
#include "editor/MeterComponent.h"
#include "editor/Slider.h"
#include "editor/ToggleButton.h"
#include "editor/ToggleSwitch.h"
#include "tests/AllocationCounter.h"
#include "tests/editor/ControlTestSupport.h"

#include <VeskPluginSuiteBinaryData.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using vesk::testing::drawnFrame;
using vesk::testing::frameIndexIn;
using vesk::testing::samePixels;
using vesk::testing::shownFrame;
using veskPluginSuite::MeterComponent;
using veskPluginSuite::Slider;
using veskPluginSuite::ToggleButton;
using veskPluginSuite::ToggleSwitch;

namespace
{
// Converts degrees to radians, for building angles and expected values.
float degrees(float d) { return juce::degreesToRadians(d); }

// Names the strip holding the knob's current frame by searching the strips in turn; "none" means
// no strip holds it.
std::string stripName(const Slider& knob)
{
    const auto frame = knob.getCurrentSprite();
    if (frameIndexIn(Slider::smallSprites(), frame) >= 0)
        return "small";
    if (frameIndexIn(Slider::mediumSprites(), frame) >= 0)
        return "medium";
    if (frameIndexIn(Slider::largeSprites(), frame) >= 0)
        return "large";
    return "none";
}

// A knob without attachment keeps JUCE's default range of 0 to 10.
void setProportion(Slider& knob, double proportion)
{
    knob.setValue(knob.proportionOfLengthToValue(proportion), juce::dontSendNotification);
}

// Index within the medium strip, -1 if the frame is not from it; the tests that use it give the
// knob the medium size first.
int currentFrame(const Slider& knob) { return frameIndexIn(Slider::mediumSprites(), knob.getCurrentSprite()); }

// Under the address sanitizer its own allocator stands between the program and malloc, so the
// counts say nothing there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool allocationsAreCounted = false;
#else
constexpr bool allocationsAreCounted = true;
#endif

// Zeroes the count before enabling counting so it starts from the next allocation.
void startCountingAllocations()
{
    vesk::testing::allocationCount = 0;
    vesk::testing::countingAllocations = true;
}

// Counting is switched off before the count is read.
int stopCountingAllocations()
{
    vesk::testing::countingAllocations = false;
    return vesk::testing::allocationCount;
}

/** Allocations made by the second of two runs, so caches that JUCE fills once do not count. */
template<typename Paint>
int allocationsOf(Paint&& paint)
{
    paint();
    startCountingAllocations();
    paint();
    return stopCountingAllocations();
}

// Each strip holds 61 frames, indices 0 to 60, and the last frame's height is checked directly.
TEST(KnobStrips, AreDecodedWithTheirSizesAndSixtyOneFrames)
{
    struct Case
    {
        const vendrosil::SpriteSheet& strip;
        int width, height, frameHeight;
    };
    const Case cases[] = {{Slider::smallSprites(), 71, 4392, 72},
                          {Slider::mediumSprites(), 92, 5655, 93},
                          {Slider::largeSprites(), 102, 6283, 103}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.strip.getImage().getWidth(), c.width);
        EXPECT_EQ(c.strip.getImage().getHeight(), c.height);
        EXPECT_EQ(c.strip.getNumSprites(), 61);
        EXPECT_EQ(c.strip.getSprite(60).getHeight(), c.frameHeight);
    }
    // ±2.6179938 rad is ±150 degrees, the arc the strips' frames cover.
    EXPECT_FLOAT_EQ(Slider::spritesAngleRangeRadians.start, -2.6179938f);
    EXPECT_FLOAT_EQ(Slider::spritesAngleRangeRadians.end, 2.6179938f);
}

// The smaller side picks the strip: up to 35 small, 36 to 50 medium, 51 and above large; so 46 ×
// 100 is medium and 200 × 35 small.
TEST(Slider, PicksTheStripDrawnForItsSmallerSide)
{
    struct Case
    {
        int width, height;
        const char* strip;
    };
    const Case cases[] = {{0, 0, "small"},     {35, 35, "small"},  {36, 36, "medium"},
                          {46, 46, "medium"},  {50, 50, "medium"}, {51, 51, "large"},
                          {46, 100, "medium"}, {200, 35, "small"}, {120, 120, "large"}};
    Slider knob;
    for (const auto& c : cases)
    {
        knob.setBounds(0, 0, c.width, c.height);
        EXPECT_EQ(stripName(knob), c.strip) << c.width << " x " << c.height;
    }
    EXPECT_EQ(Slider::Sizes::small, juce::Rectangle<int>(0, 0, 35, 35));
    EXPECT_EQ(Slider::Sizes::medium, juce::Rectangle<int>(0, 0, 46, 46));
    EXPECT_EQ(Slider::Sizes::large, juce::Rectangle<int>(0, 0, 51, 51));
}

TEST(Slider, DefaultArcMapsTheValueOntoTheWholeStrip)
{
    Slider knob;
    knob.setBounds(Slider::Sizes::medium);
    const auto rotary = knob.getRotaryParameters();
    // 210 and 510 degrees are -150 and 150 moved one turn up, so the default arc spans the strip's
    // whole 300 degrees.
    EXPECT_FLOAT_EQ(rotary.startAngleRadians, degrees(210.0f));
    EXPECT_FLOAT_EQ(rotary.endAngleRadians, degrees(510.0f));
    EXPECT_TRUE(rotary.stopAtEnd);
    EXPECT_EQ(knob.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ(knob.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_TRUE(knob.getWantsKeyboardFocus());

    struct Case
    {
        double proportion;
        int frame;
        float angleDegrees;
    };
    // 0.125 lands on 7.5 frames and rounds to even.
    const Case cases[] = {{0.0, 0, -150.0f},  {1.0, 60, 150.0f},   {0.5, 30, 0.0f},
                          {0.25, 15, -75.0f}, {0.125, 8, -112.5f}, {0.99, 59, 147.0f}};
    // The frame is 60 times the proportion rounded, and the angle -150 + 300 × proportion: 0.99
    // gives 59.4, so frame 59, and 147 degrees.
    for (const auto& c : cases)
    {
        setProportion(knob, c.proportion);
        EXPECT_EQ(currentFrame(knob), c.frame) << c.proportion;
        EXPECT_NEAR(calculateAngle(knob), degrees(c.angleDegrees), 1.0e-5f) << c.proportion;
    }
}

// Frames are 5 degrees apart from -150 (300 degrees over 60 steps), so -70 lands on (-70 + 150) /
// 5 = 16, 60 on 210 / 5 = 42 and the midpoint -5 on 145 / 5 = 29.
TEST(Slider, NarrowedArcUsesPartOfTheStrip)
{
    Slider knob;
    knob.setBounds(Slider::Sizes::medium);
    knob.setAngleRange(utils::Angle<float>{degrees(-70.0f)}, utils::Angle<float>{degrees(60.0f)});

    struct Case
    {
        double proportion;
        int frame;
    };
    for (const auto& c : {Case{0.0, 16}, Case{1.0, 42}, Case{0.5, 29}})
    {
        setProportion(knob, c.proportion);
        EXPECT_EQ(currentFrame(knob), c.frame) << c.proportion;
    }
}

// -400 needs two turns: 320, and -300 + 720 = 420; a start already at 0 or above is kept as given.
TEST(Slider, AngleRangeIsMovedUpByWholeTurnsUntilItsStartIsNotNegative)
{
    struct Case
    {
        float start, end, storedStart, storedEnd;
    };
    const Case cases[] = {{-70.0f, 60.0f, 290.0f, 420.0f},
                          {-400.0f, -300.0f, 320.0f, 420.0f},
                          {10.0f, 20.0f, 10.0f, 20.0f},
                          {0.0f, 300.0f, 0.0f, 300.0f}};
    for (const auto& c : cases)
    {
        Slider knob;
        knob.setAngleRange(utils::Angle<float>{degrees(c.start)}, utils::Angle<float>{degrees(c.end)});
        const auto rotary = knob.getRotaryParameters();
        EXPECT_NEAR(rotary.startAngleRadians, degrees(c.storedStart), 1.0e-5f) << c.start;
        EXPECT_NEAR(rotary.endAngleRadians, degrees(c.storedEnd), 1.0e-5f) << c.start;
        EXPECT_TRUE(rotary.stopAtEnd);
    }

    // Angles that are not numbers leave the arc as it was rather than looping for ever.
    Slider knob;
    knob.setAngleRange(utils::Angle<float>{degrees(10.0f)}, utils::Angle<float>{degrees(20.0f)});
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity()})
    {
        // Each bad angle is tried as start and then as end; neither call may change the 10 to 20
        // degree arc set above.
        knob.setAngleRange(utils::Angle<float>{bad}, utils::Angle<float>{1.0f});
        knob.setAngleRange(utils::Angle<float>{1.0f}, utils::Angle<float>{bad});
        EXPECT_NEAR(knob.getRotaryParameters().startAngleRadians, degrees(10.0f), 1.0e-6f);
        EXPECT_NEAR(knob.getRotaryParameters().endAngleRadians, degrees(20.0f), 1.0e-6f);
    }
}

// A step is the larger of the interval and a hundredth of the range, clamped at the ends: 0 to
// 10000 with interval 1000 steps 1000 rather than 100, 0 to 1 with no interval steps 0.01, and a
// value at an end stays put.
TEST(Slider, KeyboardStepIsAHundredthOfTheTravelAndAtLeastOneInterval)
{
    struct Case
    {
        double start, end, interval, from;
        bool up;
        double expected;
    };
    const Case cases[] = {
        {0.0, 100.0, 1.0, 50.0, true, 51.0},
        {0.0, 100.0, 1.0, 50.0, false, 49.0},
        {0.0, 10000.0, 1000.0, 5000.0, true, 6000.0},
        {0.0, 10000.0, 1000.0, 5000.0, false, 4000.0},
        {0.0, 10000.0, 1000.0, 0.0, false, 0.0},
        {-16.0, 16.0, 0.1, -16.0, false, -16.0},
        {0.0, 10000.0, 1000.0, 10000.0, true, 10000.0},
        {0.0, 1.0, 0.0, 0.5, true, 0.51},
        {0.0, 1.0, 0.0, 0.0, false, 0.0},
    };
    for (const auto& c : cases)
    {
        Slider knob;
        knob.setRange(c.start, c.end, c.interval);
        knob.setValue(c.from, juce::dontSendNotification);
        if (c.up)
            increment(knob);
        else
            decrement(knob);
        EXPECT_NEAR(knob.getValue(), c.expected, 1.0e-9)
            << c.start << ".." << c.end << " step " << c.interval << " from " << c.from << (c.up ? " up" : " down");
    }

    // The member forms do the same.
    Slider knob;
    knob.setRange(0.0, 100.0, 1.0);
    // Sets the value that resetValue goes back to.
    knob.setDoubleClickReturnValue(true, 30.0);
    knob.setValue(50.0, juce::dontSendNotification);
    knob.increment();
    EXPECT_EQ(knob.getValue(), 51.0);
    knob.decrement();
    knob.decrement();
    EXPECT_EQ(knob.getValue(), 49.0);
    knob.resetValue();
    EXPECT_EQ(knob.getValue(), 30.0);
}

TEST(Slider, PaintsItsFrameStretchedOverItsBounds)
{
    Slider knob;
    knob.setBounds(Slider::Sizes::large);
    for (const double proportion : {0.0, 0.5, 1.0})
    {
        setProportion(knob, proportion);
        EXPECT_EQ(shownFrame(knob, Slider::largeSprites()), juce::roundToInt(60 * proportion));
    }
}

// Compares the knob's paint with a bare stretched drawImage of the same frame into the same
// Graphics; the knob must allocate no more than that call.
TEST(Slider, PaintingAllocatesNothingBeyondDrawingTheFrame)
{
    if (!allocationsAreCounted)
        GTEST_SKIP() << "allocations are not counted in sanitizer builds";
    Slider knob;
    knob.setBounds(Slider::Sizes::medium);
    setProportion(knob, 0.3);
    juce::Image canvas{juce::Image::ARGB, 46, 46, true};
    juce::Graphics g{canvas};
    const auto frame = knob.getCurrentSprite();

    const int justTheFrame = allocationsOf(
        [&] { g.drawImage(frame, knob.getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit); });
    const int knobPaint = allocationsOf([&] { knob.paint(g); });
    EXPECT_LE(knobPaint, justTheFrame);
}

// The switch is tested through a ToggleButton reference, which it binds to as a derived class.
TEST(ToggleButton, ShowsFrameOneExactlyWhileOn)
{
    ToggleButton button;
    ToggleSwitch lever;
    EXPECT_TRUE(button.getClickingTogglesState());
    EXPECT_TRUE(button.getWantsKeyboardFocus());
    EXPECT_TRUE(button.getButtonText().isEmpty());

    // The pictures' sizes, so the sheets are the two embedded ones: a push button and a lever.
    struct Case
    {
        ToggleButton& control;
        int width, height;
    };
    for (const auto& c : {Case{button, 32, 32}, Case{lever, 40, 31}})
    {
        c.control.setBounds(0, 0, c.width, c.height);
        juce::Image frames[2];
        for (int state = 0; state < 2; ++state)
        {
            c.control.setToggleState(state == 1, juce::dontSendNotification);
            // The snapshot of the whole control becomes the reference picture for this state.
            frames[state] = c.control.createComponentSnapshot(c.control.getLocalBounds(), false);
            EXPECT_FALSE(frames[state].isNull());

            // Neither hovering nor pressing changes the picture.
            for (const auto& [highlighted, down] :
                 {std::pair{true, false}, std::pair{false, true}, std::pair{true, true}})
            {
                juce::Image other{juce::Image::ARGB, c.width, c.height, true};
                juce::Graphics g{other};
                c.control.paintButton(g, highlighted, down);
                // paintButton is called directly into a cleared ARGB image with each other hover
                // and press pair; the snapshot is converted so both sides share a format.
                EXPECT_TRUE(samePixels(other, frames[state].convertedToFormat(juce::Image::ARGB)));
            }
        }
        EXPECT_FALSE(samePixels(frames[0], frames[1])) << "on and off look alike";
    }
}

TEST(ToggleButton, TheSwitchPicturesAreTheLeverOnesAndASheetlessSwitchPaintsNothing)
{
    ToggleSwitch lever;
    lever.setBounds(0, 0, 40, 31);
    lever.setToggleState(true, juce::dontSendNotification);
    const auto picture = juce::ImageFileFormat::loadFrom(veskPluginSuite::binaryData::toggleswitchsprites_png,
                                                         veskPluginSuite::binaryData::toggleswitchsprites_pngSize);
    // 80 × 124 cut into one column and two rows gives 80 × 62 frames, twice the 40 × 31 switch.
    ASSERT_EQ(picture.getBounds(), juce::Rectangle<int>(0, 0, 80, 124));
    const vendrosil::SpriteSheet sheet{picture, 1, 2};
    EXPECT_EQ(shownFrame(lever, sheet), 1);
    lever.setToggleState(false, juce::dontSendNotification);
    EXPECT_EQ(shownFrame(lever, sheet), 0);

    // With no sheet the switch paints nothing, so its snapshot must equal a cleared 40 × 31 image.
    lever.setSpriteSheet(nullptr);
    const auto blank = lever.createComponentSnapshot(lever.getLocalBounds(), false);
    EXPECT_TRUE(samePixels(blank, juce::Image{juce::Image::ARGB, 40, 31, true}));
}

// With a 30 degree swing and a pivot at (44, 86), the tip lies 86 px out: at value 1, x = 44 + 86
// × sin 30 = 87 and y = 86 - 86 × cos 30 ≈ 11.52; at 0, x is 1.
TEST(MeterComponent, NeedleRunsFromBelowTheMeterToTheArcThroughTheTopCentre)
{
    const float thirty = juce::MathConstants<float>::pi / 6.0f;
    struct Case
    {
        int width, height;
        float value;
        juce::Point<float> pivot, tip;
        float angle;
    };
    const Case cases[] = {
        {88, 39, 1.0f, {44.0f, 86.0f}, {87.0f, 11.521661f}, thirty},
        {88, 39, 0.0f, {44.0f, 86.0f}, {1.0f, 11.521661f}, -thirty},
        {88, 39, 0.5f, {44.0f, 86.0f}, {44.0f, 0.0f}, 0.0f},
        {88,
         39,
         0.75f,
         {44.0f, 86.0f},
         {44.0f + 86.0f * std::sin(thirty / 2), 86.0f - 86.0f * std::cos(thirty / 2)},
         thirty / 2},
        // Out of range values are not meter values: they count as 0.
        {88, 39, 1.5f, {44.0f, 86.0f}, {1.0f, 11.521661f}, -thirty},
        {100, 0, 0.5f, {50.0f, 47.0f}, {50.0f, 0.0f}, 0.0f},
    };
    for (const auto& c : cases)
    {
        // The angle given is the needle's swing either side of straight up, 30 degrees here.
        MeterComponent meter{utils::Angle<float>{thirty}};
        meter.setSize(c.width, c.height);
        meter.setValue(c.value);
        const auto needle = calculateNeedle(meter);
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.value);
        EXPECT_NEAR(meter.getNeedleAngle(), c.angle, 1.0e-6f);
        // Single precision over a radius of about 90 px.
        EXPECT_NEAR(needle.getStartX(), c.pivot.x, 1.0e-3f);
        EXPECT_NEAR(needle.getStartY(), c.pivot.y, 1.0e-3f);
        EXPECT_NEAR(needle.getEndX(), c.tip.x, 1.0e-3f);
        EXPECT_NEAR(needle.getEndY(), c.tip.y, 1.0e-3f);
    }
}

// The darkest pixel's column in one row of a picture of the meter on white.
int needleColumnAt(const juce::Image& picture, int y)
{
    int darkest = -1;
    float darkestBrightness = 2.0f;
    for (int x = 0; x < picture.getWidth(); ++x)
        if (const auto brightness = picture.getPixelAt(x, y).getPerceivedBrightness(); brightness < darkestBrightness)
        {
            darkestBrightness = brightness;
            darkest = x;
        }
    return darkestBrightness < 0.8f ? darkest : -1;
}

TEST(MeterComponent, DrawsOneLineInItsNeedleColour)
{
    MeterComponent meter{utils::Angle<float>{juce::MathConstants<float>::pi / 6.0f}};
    meter.setSize(88, 39);
    EXPECT_EQ(meter.findColour(0, false), juce::Colours::black);

    const auto picture = [&meter]
    {
        // RGB filled white so the black needle is the darkest pixel in each row it crosses.
        juce::Image image{juce::Image::RGB, 88, 39, false};
        juce::Graphics g{image};
        g.fillAll(juce::Colours::white);
        meter.paint(g);
        return image;
    };

    meter.setValue(0.5f);
    auto image = picture();
    for (const int y : {1, 20, 38})
        EXPECT_NEAR(needleColumnAt(image, y), 44, 1) << y;

    // The expected column at row 38 scales the tip's 43 px of run by 48 of its 74.48 px of rise:
    // 86 - 38 and 86 - 11.52.
    meter.setValue(1.0f);
    image = picture();
    EXPECT_EQ(needleColumnAt(image, 5), -1) << "above the tip";
    // The tip is at y ≈ 11.5, so row 12 is just below it, near x 87.
    EXPECT_NEAR(needleColumnAt(image, 12), 87, 1);
    // On the line from (44, 86) to (87, 11.5): at y 38 it is 27.5 px right of the centre.
    EXPECT_NEAR(needleColumnAt(image, 38), 44 + juce::roundToInt(48.0f * 43.0f / 74.48f), 1);

    meter.setColour(0, juce::Colours::red);
    image = picture();
    // Hue alone is compared, which stays red where the line blends with the white.
    EXPECT_EQ(image.getPixelAt(needleColumnAt(image, 20), 20).getHue(), juce::Colours::red.getHue());
}

TEST(MeterComponent, PaintingAllocatesNothingBeyondDrawingTheLine)
{
    if (!allocationsAreCounted)
        GTEST_SKIP() << "allocations are not counted in sanitizer builds";
    // The meter's paint may allocate no more than one drawLine of the needle it computes.
    MeterComponent meter{utils::Angle<float>{0.5f}};
    meter.setSize(88, 39);
    meter.setValue(0.7f);
    juce::Image canvas{juce::Image::ARGB, 88, 39, true};
    juce::Graphics g{canvas};

    const auto needle = calculateNeedle(meter);
    const int justTheLine = allocationsOf([&] { g.drawLine(needle, 1.0f); });
    const int meterPaint = allocationsOf([&] { meter.paint(g); });
    EXPECT_LE(meterPaint, justTheLine);
}

} // namespace

namespace
{
// Stands in for a panel's cached picture and notes which of its areas are marked for repainting.
struct RepaintRecorder : juce::CachedComponentImage
{
    // Draws nothing: only the invalidation calls matter to the test.
    void paint(juce::Graphics&) override {}
    // Notes that the whole panel was marked.
    bool invalidateAll() override
    {
        everything = true;
        return false;
    }
    // RectangleList adds only the parts of an area not already held, so the same area marked twice
    // stays one rectangle.
    bool invalidate(const juce::Rectangle<int>& area) override
    {
        areas.add(area);
        return false;
    }
    void releaseResources() override {}

    bool everything = false;
    juce::RectangleList<int> areas;
};

TEST(MeterComponent, AnUpdateRepaintsTheMeterAlone)
{
    juce::Component panel;
    MeterComponent meter{utils::Angle<float>{0.5f}};
    juce::Component neighbour;
    panel.setSize(300, 100);
    meter.setBounds(10, 10, 88, 39);
    neighbour.setBounds(150, 10, 88, 39);
    panel.addAndMakeVisible(meter);
    panel.addAndMakeVisible(neighbour);
    panel.setVisible(true);
    // The panel takes ownership of the recorder, so it is made with new and removed by setting
    // nullptr at the end.
    auto* recorder = new RepaintRecorder;
    panel.setCachedComponentImage(recorder);
    recorder->everything = false; // installing it marks the whole panel

    // There must be one area, exactly the meter's bounds, leaving the neighbour and the rest of
    // the panel unmarked.
    meter.setValue(0.25f);
    meter.setValue(0.25f); // the same value repaints too: the panels feed the meter at 30 Hz
    EXPECT_FALSE(recorder->everything);
    EXPECT_EQ(recorder->areas.getNumRectangles(), 1);
    EXPECT_EQ(recorder->areas.getBounds(), meter.getBounds());
    panel.setCachedComponentImage(nullptr);
}
} // namespace
