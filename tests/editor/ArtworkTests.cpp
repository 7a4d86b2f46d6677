/*
 * These tests check the embedded artwork against what the editor code draws with it. PNG headers
 * and decoded images must have the listed sizes and channels. Sprite strips must be cut cleanly by
 * frameOf, and knob pointers must advance five degrees per frame from -150. The SVG icons must be
 * black outlines. The background scale marks and meter ticks must sit where knob pointers and
 * meter needles land. The PNGs and SVGs are described in tables that each test loops over, and
 * SCOPED_TRACE names the failing entry.
 */
#include <gtest/gtest.h>

#include "tests/editor/ArtworkTestSupport.h"

#include "compressor/ParameterLayout.h"
#include "equaliser/ParameterLayout.h"

#include <Vesk2BinaryData.h>
#include <Vesk3BinaryData.h>
#include <VeskPluginSuiteBinaryData.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace
{
using namespace artworkTest;
namespace suite = veskPluginSuite::binaryData;

// Holds the IHDR fields read straight from the file, so a table mismatch shows up independently of
// the decoder.
struct PngHeader
{
    int width;
    int height;
    int bitDepth;
    int colourType; // 2: RGB, 6: RGBA
};

// A PNG starts with an 8-byte signature, then the first chunk's 4-byte length and 4-byte type,
// which the standard requires to be IHDR. That puts width at byte 16, height at 20, bit depth at
// 24 and colour type at 25. The data must hold at least 26 bytes.
PngHeader readPngHeader(const char* data)
{
    const auto* bytes = reinterpret_cast<const juce::uint8*>(data);
    const auto be32 = [bytes](int at)
    {
        // Assembles a big-endian 32-bit value: for example, the bytes 0x00 0x00 0x06 0xF0 give
        // 1776.
        return static_cast<int>((juce::uint32(bytes[at]) << 24) | (juce::uint32(bytes[at + 1]) << 16) |
                                (juce::uint32(bytes[at + 2]) << 8) | juce::uint32(bytes[at + 3]));
    };
    return {be32(16), be32(20), bytes[24], bytes[25]};
}

// Expected properties of one embedded PNG. frames is the number of equal vertical cells the strip
// is cut into; it is 1 for a plain picture.
struct Picture
{
    const char* name;
    const char* data;
    int size;
    int width;
    int height;
    int colourType;
    int frames;
};

// Knob cells need not be whole pixels. 6283 / 61 is exactly 103, but 5655 / 61 is about 92.7. In
// that case frameOf rounds each cell's start and height, so neighbouring cells can share a row.
const Picture pictures[] = {
    {"large knob", suite::sliderspriteslarge_png, suite::sliderspriteslarge_pngSize, 102, 6283, 6, 61},
    {"medium knob", suite::sliderspritesmedium_png, suite::sliderspritesmedium_pngSize, 92, 5655, 6, 61},
    {"small knob", suite::sliderspritessmall_png, suite::sliderspritessmall_pngSize, 71, 4392, 6, 61},
    {"toggle button", suite::togglebuttonsprites_png, suite::togglebuttonsprites_pngSize, 64, 128, 6, 2},
    {"toggle switch", suite::toggleswitchsprites_png, suite::toggleswitchsprites_pngSize, 80, 124, 6, 2},
    {"equaliser background", vesk2::binaryData::background2x_png, vesk2::binaryData::background2x_pngSize, 1776, 568, 2,
     1},
    {"compressor background", vesk3::binaryData::background2x_png, vesk3::binaryData::background2x_pngSize, 1776, 568,
     2, 1},
};

TEST(Artwork, EveryPictureDecodesAtItsSizeAndChannels)
{
    for (const auto& picture : pictures)
    {
        SCOPED_TRACE(picture.name);
        const auto header = readPngHeader(picture.data);
        EXPECT_EQ(header.width, picture.width);
        EXPECT_EQ(header.height, picture.height);
        EXPECT_EQ(header.bitDepth, 8);
        EXPECT_EQ(header.colourType, picture.colourType);

        const auto image = decode(picture.data, picture.size);
        ASSERT_TRUE(image.isValid());
        EXPECT_EQ(image.getWidth(), picture.width);
        EXPECT_EQ(image.getHeight(), picture.height);
        // Colour type 6 (RGBA) must decode to an image with alpha, and type 2 (RGB) to one
        // without.
        EXPECT_EQ(image.hasAlphaChannel(), picture.colourType == 6);
    }
}

TEST(Artwork, SpriteFramesAreTransparentAroundAndOpaqueInTheMiddle)
{
    for (const auto& picture : pictures)
    {
        // Only the RGBA sprite strips are checked; the opaque backgrounds have no transparent
        // border.
        if (picture.colourType != 6)
            continue;
        SCOPED_TRACE(picture.name);
        const auto image = decode(picture.data, picture.size);
        for (int i = 0; i < picture.frames; ++i)
        {
            const auto frame = frameOf(image, picture.frames, i);
            // getTopRight and the other far corners lie one past the last pixel, so they are
            // pulled back by one to stay inside the frame.
            for (const auto corner :
                 {frame.getTopLeft(), frame.getTopRight().translated(-1, 0), frame.getBottomLeft().translated(0, -1),
                  frame.getBottomRight().translated(-1, -1)})
                EXPECT_EQ(image.getPixelAt(corner.x, corner.y).getAlpha(), 0) << "frame " << i;
            // The top and bottom rows may be shared with a neighbour: nothing may be drawn there.
            for (int x = 0; x < frame.getWidth(); ++x)
            {
                // An example of a shared row: for the medium strip, frame 1 starts at round(92.7)
                // = 93 and is 93 rows high, ending at row 185. Frame 2 starts at round(185.4) =
                // 185. ASSERT stops at the first offending pixel rather than reporting a whole
                // row.
                ASSERT_EQ(image.getPixelAt(x, frame.getY()).getAlpha(), 0) << "frame " << i << " x " << x;
                ASSERT_EQ(image.getPixelAt(x, frame.getBottom() - 1).getAlpha(), 0) << "frame " << i << " x " << x;
            }
            const auto centre = frame.getCentre();
            // An opaque centre shows that each frame really holds a drawing and the cut is not
            // misaligned by a whole cell.
            EXPECT_EQ(image.getPixelAt(centre.x, centre.y).getAlpha(), 255) << "frame " << i;
        }
    }
}

/** The angle of a knob's pointer, measured from the light pixels of one frame (degrees, clockwise). */
std::optional<float> pointerDegrees(const juce::Image& strip, int frameIndex)
{
    // The strip is always cut into 61 cells here, matching the knob strips in the table.
    const auto frame = frameOf(strip, 61, frameIndex);
    const auto centre = frame.toFloat().getCentre();
    double sumX = 0.0, sumY = 0.0, weight = 0.0;
    for (int y = frame.getY(); y < frame.getBottom(); ++y)
        for (int x = 0; x < frame.getWidth(); ++x)
        {
            const auto c = strip.getPixelAt(x, y);
            // Only nearly opaque, light pixels are counted as the pointer; the darker knob body is
            // ignored.
            if (c.getAlpha() > 200 && luminance(c) > 0.75f)
            {
                // Offsets are taken from pixel centres relative to the frame centre, so their sum
                // points from the centre towards the pointer's centroid.
                sumX += x + 0.5 - centre.x;
                sumY += y + 0.5 - centre.y;
                weight += 1.0;
            }
        }
    // With fewer than four matching pixels, the frame is treated as having no visible pointer.
    if (weight < 4.0)
        return std::nullopt;
    // Image y grows downwards, so atan2(x, -y) measures clockwise from straight up. A centroid
    // directly above the centre gives 0 degrees, and one directly to the right gives 90.
    return static_cast<float>(juce::radiansToDegrees(std::atan2(sumX, -sumY)));
}

TEST(Artwork, KnobPointerTurnsFiveDegreesPerFrameFromMinus150)
{
    for (const auto& picture : pictures)
    {
        if (picture.frames != 61)
            continue;
        SCOPED_TRACE(picture.name);
        const auto strip = decode(picture.data, picture.size);
        for (int i = 0; i < 61; ++i)
        {
            const auto measured = pointerDegrees(strip, i);
            ASSERT_TRUE(measured.has_value()) << "no pointer in frame " << i;
            // 61 frames span -150 to +150 degrees in 5-degree steps. The 2.5-degree tolerance is
            // half a step, so a pointer one frame out of place fails.
            EXPECT_NEAR(*measured, -150.0f + 5.0f * static_cast<float>(i), 2.5f) << "frame " << i;
        }
    }
}

TEST(Artwork, SwitchFramesShowOffAndOn)
{
    const auto button = decode(suite::togglebuttonsprites_png, suite::togglebuttonsprites_pngSize);
    // The button strip is 64 × 128 with two 64-pixel frames. (32, 32) is the middle of the off
    // frame, and (32, 96) is the middle of the on frame.
    const auto unlit = button.getPixelAt(32, 32);
    const auto lit = button.getPixelAt(32, 64 + 32);
    EXPECT_GT(luminance(lit), luminance(unlit) + 0.2f);
    // The lit state must be both clearly brighter and warmer, with more red than blue.
    EXPECT_GT(lit.getRed(), lit.getBlue());

    // The lever's round end lies left of the middle when off and right of it when on.
    const auto lever = decode(suite::toggleswitchsprites_png, suite::toggleswitchsprites_pngSize);
    // Counts the clearly opaque pixels in the outermost 20 columns on one side of a 62-row frame
    // of the 80-pixel-wide lever. The right side reads x = 79 down to 60.
    const auto opaqueColumnsBeyond = [&lever](int frame, bool right)
    {
        int count = 0;
        for (int y = frame * 62; y < frame * 62 + 62; ++y)
            for (int x = 0; x < 20; ++x)
                count += lever.getPixelAt(right ? 79 - x : x, y).getAlpha() > 128 ? 1 : 0;
        return count;
    };
    EXPECT_GT(opaqueColumnsBeyond(0, false), 20);
    EXPECT_EQ(opaqueColumnsBeyond(0, true), 0);
    EXPECT_GT(opaqueColumnsBeyond(1, true), 20);
    EXPECT_EQ(opaqueColumnsBeyond(1, false), 0);
}

// The expected width, height and viewBox attribute strings of one embedded SVG, compared as text.
struct Svg
{
    const char* name;
    const char* data;
    int size;
    const char* width;
    const char* height;
    const char* viewBox;
};

const Svg svgs[] = {
    {"checkbox-checked", suite::checkboxchecked_svg, suite::checkboxchecked_svgSize, "20", "20", "0 0 20 20"},
    {"checkbox-unchecked", suite::checkboxunchecked_svg, suite::checkboxunchecked_svgSize, "20", "20", "0 0 20 20"},
    {"cog", suite::cog_svg, suite::cog_svgSize, "100%", "100%", "0 0 24 24"},
    {"cross", suite::cross_svg, suite::cross_svgSize, "24", "24", "0 0 24 24"},
    {"logo", suite::vendrosillogo_svg, suite::vendrosillogo_svgSize, "100%", "100%", "0 0 2537 466"},
};

TEST(Artwork, IconsParseWithTheirSizeAndDrawInBlackOnly)
{
    for (const auto& svg : svgs)
    {
        SCOPED_TRACE(svg.name);
        const auto xml = juce::parseXML(juce::String::createStringFromData(svg.data, svg.size));
        ASSERT_NE(xml, nullptr);
        EXPECT_TRUE(xml->hasTagName("svg"));
        EXPECT_EQ(xml->getStringAttribute("width"), svg.width);
        EXPECT_EQ(xml->getStringAttribute("height"), svg.height);
        EXPECT_EQ(xml->getStringAttribute("viewBox"), svg.viewBox);
        // Text would need a font to show: everything is outlines.
        EXPECT_EQ(xml->getChildByName("text"), nullptr);

        const auto drawable = juce::Drawable::createFromSVG(*xml);
        ASSERT_NE(drawable, nullptr);
        // viewBox tokens are min-x, min-y, width, height, so indices 2 and 3 give the box size.
        const auto viewBox = juce::StringArray::fromTokens(svg.viewBox, false);
        // Renders every icon 96 pixels high. A 24-high box gives scale 4 and a 96 × 96 image. The
        // logo's 2537 × 466 box gives scale about 0.206 and a width of round(522.65) = 523.
        const auto scale = 96.0f / viewBox[3].getFloatValue();
        juce::Image image(juce::Image::ARGB, juce::roundToInt(viewBox[2].getFloatValue() * scale), 96, true,
                          juce::SoftwareImageType{});
        {
            juce::Graphics g(image);
            drawable->draw(g, 1.0f, juce::AffineTransform::scale(scale));
        }
        int inked = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto c = image.getPixelAt(x, y);
                if (c.getAlpha() == 0)
                    continue;
                ++inked;
                // Any non-zero colour channel on a touched pixel fails; partly transparent edge
                // pixels must still be black.
                ASSERT_EQ(c.getRed() | c.getGreen() | c.getBlue(), 0) << "at " << x << ", " << y;
            }
        // Requiring over 100 inked pixels catches an icon that parses but draws nothing.
        EXPECT_GT(inked, 100);
    }
}

TEST(Artwork, CogStartsWithAnInvisibleRectangleOverItsViewBox)
{
    const auto xml = juce::parseXML(juce::String::createStringFromData(suite::cog_svg, suite::cog_svgSize));
    ASSERT_NE(xml, nullptr);
    const auto* first = xml->getFirstChildElement();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->hasTagName("rect"));
    EXPECT_EQ(first->getStringAttribute("width"), "24");
    EXPECT_EQ(first->getStringAttribute("height"), "24");
    // The default of 1.0 makes a missing fill-opacity count as visible, so the check fails unless
    // the attribute is present and zero.
    EXPECT_EQ(first->getDoubleAttribute("fill-opacity", 1.0), 0.0);

    // Pins the cross's line style: a black stroke 1.5 wide with no fill.
    const auto cross = juce::parseXML(juce::String::createStringFromData(suite::cross_svg, suite::cross_svgSize));
    ASSERT_NE(cross, nullptr);
    const auto* lines = cross->getFirstChildElement();
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->getStringAttribute("stroke"), "black");
    EXPECT_EQ(lines->getStringAttribute("stroke-width"), "1.5");
    EXPECT_EQ(lines->getStringAttribute("fill"), "none");
}

//==============================================================================
// The backgrounds: every scale mark sits where the knob's pointer points for that value.

using ParameterFactory = std::function<std::unique_ptr<juce::RangedAudioParameter>()>;

// One tick expected on a background. equaliser picks which background to search, and knob supplies
// the centre, size and arc.
struct ScaleMark
{
    bool equaliser;
    const layout::KnobPlacement* knob;
    // Creates a fresh parameter so its own normalisation, including any skew, decides where a
    // value sits on the arc.
    ParameterFactory parameter;
    float value;
    float neighbour; // the next mark's value: halfway between the two there is no tick
};

// Walks outwards along one direction in quarter-unit steps from radius from to radius to. Each
// point is scaled by backgroundScale into the high-resolution image. The walk reports true at the
// first pixel darker than 0.35 luminance.
bool inkAlongRay(const juce::Image& background, juce::Point<float> centre, float from, float to, float radians)
{
    for (auto r = from; r <= to; r += 0.25f)
    {
        const auto p = onCircle(centre, r, radians) * static_cast<float>(layout::backgroundScale);
        if (luminance(background.getPixelAt(static_cast<int>(p.x), static_cast<int>(p.y))) < 0.35f)
            return true;
    }
    return false;
}

TEST(Artwork, KnobScaleMarksSitAtThePointerAngleOfTheirValues)
{
    namespace eq = layout::equaliser;
    namespace comp = layout::compressor;
    const ScaleMark marks[] = {
        {true, &eq::hiPassFreq, vesk2::createHiPassFrequencyParameter, 36.0f, 105.0f},
        {true, &eq::hiPassFreq, vesk2::createHiPassFrequencyParameter, 330.0f, 105.0f},
        {true, &eq::lowShelfGain, vesk2::createLowShelfGainParameter, -16.0f, -12.0f},
        {true, &eq::hiMidGain, vesk2::createHighMidGainParameter, 8.0f, 12.0f},
        {true, &eq::lowShelfFreq, vesk2::createLowShelfFrequencyParameter, 130.0f, 270.0f},
        {true, &eq::lowMidFreq, vesk2::createLowMidFrequencyParameter, 150.0f, 300.0f},
        {true, &eq::hiMidFreq, vesk2::createHighMidFrequencyParameter, 2500.0f, 5000.0f},
        {true, &eq::hiShelfFreq, vesk2::createHighShelfFrequencyParameter, 5000.0f, 10000.0f},
        {true, &eq::lowPassFreq, vesk2::createLowPassFrequencyParameter, 16000.0f, 8200.0f},
        {true, &eq::gain, vesk2::createGainParameter, -6.0f, 0.0f},
        {false, &comp::inputGain, vesk3::createInputGainParameter, 12.0f, 18.0f},
        {false, &comp::ratio, vesk3::createRatioParameter, 3.0f, 5.0f},
        {false, &comp::ratio, vesk3::createRatioParameter, 50.0f, 10.0f},
        {false, &comp::threshold, vesk3::createThresholdParameter, -20.0f, -10.0f},
        {false, &comp::release, vesk3::createReleaseParameter, 0.1f, 1.0f},
        {false, &comp::makeUpGain, vesk3::createMakeUpGainParameter, 30.0f, 40.0f},
        {false, &comp::blend, vesk3::createBlendParameter, 50.0f, 75.0f},
    };

    const auto equaliser = decode(vesk2::binaryData::background2x_png, vesk2::binaryData::background2x_pngSize);
    const auto compressor = decode(vesk3::binaryData::background2x_png, vesk3::binaryData::background2x_pngSize);
    for (const auto& mark : marks)
    {
        SCOPED_TRACE(juce::String(mark.knob->parameterId.data(), mark.knob->parameterId.size()) + " " +
                     juce::String(mark.value));
        const auto parameter = mark.parameter();
        const auto arc = mark.knob->arc();
        // Maps a plain value to an angle by the knob's arc and the parameter's 0–1 proportion, the
        // same way the knob picks its frame.
        const auto angleOf = [&](float value)
        { return arc.start + (arc.end - arc.start) * parameter->convertTo0to1(value); };
        const juce::Point<float> centre{mark.knob->centreX(), mark.knob->centreY()};
        // The search starts one unit outside the knob's half side and runs 6 units further out,
        // covering only the ring where scale ticks are printed.
        const auto inner = static_cast<float>(mark.knob->side()) * 0.5f + 1.0f;
        const auto& background = mark.equaliser ? equaliser : compressor;
        EXPECT_TRUE(inkAlongRay(background, centre, inner, inner + 6.0f, angleOf(mark.value)));
        // Halfway, in angle, between this mark and its neighbour there must be no ink. This
        // rejects a mark printed at the wrong position or a continuous arc that would pass the
        // first check.
        EXPECT_FALSE(inkAlongRay(background, centre, inner, inner + 6.0f,
                                 (angleOf(mark.value) + angleOf(mark.neighbour)) * 0.5f));
    }
}

TEST(Artwork, MeterFacesAreScaledForTheNeedle)
{
    // One expected tick on a meter face, given as a needle angle in degrees clockwise from
    // straight up.
    struct FaceMark
    {
        bool equaliser;
        const layout::MeterPlacement* meter;
        float degrees;
    };
    // Level: 1 degree per dB, -60 dB at -30 degrees. Gain reduction: 3 degrees per dB, 0 dB at +30.
    const FaceMark marks[] = {
        {true, &layout::equaliser::outputMeter, -30.0f},
        {true, &layout::equaliser::outputMeter, 0.0f},
        {true, &layout::equaliser::outputMeter, 30.0f},
        {false, &layout::compressor::levelMeter, -30.0f},
        {false, &layout::compressor::levelMeter, 10.0f},
        {false, &layout::compressor::gainReductionMeter, -30.0f},
        {false, &layout::compressor::gainReductionMeter, -15.0f},
        {false, &layout::compressor::gainReductionMeter, 30.0f},
    };
    const auto equaliser = decode(vesk2::binaryData::background2x_png, vesk2::binaryData::background2x_pngSize);
    const auto compressor = decode(vesk3::binaryData::background2x_png, vesk3::binaryData::background2x_pngSize);
    for (const auto& mark : marks)
    {
        SCOPED_TRACE(mark.degrees);
        const auto& background = mark.equaliser ? equaliser : compressor;
        const juce::Point<float> pivot{mark.meter->pivotX(), mark.meter->pivotY()};
        const auto length = mark.meter->needleLength();
        const auto radians = juce::degreesToRadians(mark.degrees);
        // A tick that crosses the scale arc near the needle's tip; none a few degrees beside it
        // (the half steps lie five degrees or more away).
        bool tick = false, beside = false;
        // Searches a band from 14 to 6 units inside the needle's length, where the scale ticks
        // cross the needle's path.
        for (auto r = length - 14.0f; r <= length - 6.0f; r += 0.25f)
        {
            const auto at = [&](float a)
            {
                const auto p = onCircle(pivot, r, a) * static_cast<float>(layout::backgroundScale);
                const auto c = background.getPixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
                // A slightly looser darkness threshold than the knob test, since ticks here are
                // compared by presence near the needle tip.
                return luminance(c) < 0.45f;
            };
            tick = tick || at(radians);
            // The beside check looks 2.5 degrees clockwise, and only in the outer band beyond
            // length - 9. This keeps it clear of scale-arc ink further in while still catching a
            // tick that is off by half a step.
            beside = beside || (r > length - 9.0f && at(radians + juce::degreesToRadians(2.5f)));
        }
        EXPECT_TRUE(tick);
        EXPECT_FALSE(beside);
    }
}

} // namespace
