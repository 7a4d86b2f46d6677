#include "editor/SpriteSheet.h"
#include "tests/editor/ControlTestSupport.h"

#include <gtest/gtest.h>

using vesk::testing::frameIndexIn;

namespace
{
// Each pixel tells where it lies in the sheet: red and green hold the row, blue the column.
juce::Image positionCodedSheet(int width, int height)
{
    juce::Image sheet{juce::Image::ARGB, width, height, false};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            sheet.setPixelAt(x, y,
                             juce::Colour{static_cast<juce::uint8>(y & 0xff), static_cast<juce::uint8>(y >> 8),
                                          static_cast<juce::uint8>(x), static_cast<juce::uint8>(255)});
    return sheet;
}

juce::Point<int> sheetPositionOf(const juce::Image& frame)
{
    const auto colour = frame.getPixelAt(0, 0);
    return {colour.getBlue(), colour.getRed() + 256 * colour.getGreen()};
}

TEST(SpriteSheet, CutsStripsIntoRoundedCells)
{
    struct Case
    {
        int width, height, columns, rows, index;
        juce::Rectangle<int> area;
    };
    // The knob strips' picture sizes: frames 72, 92.7 and 103 px tall.
    const Case cases[] = {
        {92, 5655, 1, 61, 0, {0, 0, 92, 93}},
        {92, 5655, 1, 61, 1, {0, 93, 92, 93}},
        {92, 5655, 1, 61, 30, {0, 2781, 92, 93}},
        {92, 5655, 1, 61, 60, {0, 5562, 92, 93}},
        {71, 4392, 1, 61, 60, {0, 4320, 71, 72}},
        {102, 6283, 1, 61, 60, {0, 6180, 102, 103}},
        {64, 128, 1, 2, 1, {0, 64, 64, 64}},
        {80, 124, 1, 2, 1, {0, 62, 80, 62}},
        // Numbered row by row: frame 4 of a 3 x 2 grid is the second cell of the second row.
        {90, 40, 3, 2, 4, {30, 20, 30, 20}},
    };
    for (const auto& c : cases)
    {
        const vendrosil::SpriteSheet sheet{positionCodedSheet(c.width, c.height), c.columns, c.rows};
        EXPECT_EQ(sheet.getNumSprites(), c.columns * c.rows);

        const auto frame = sheet.getSprite(c.index);
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " frame " << c.index);
        EXPECT_EQ(frame.getWidth(), c.area.getWidth());
        EXPECT_EQ(frame.getHeight(), c.area.getHeight());
        EXPECT_EQ(sheetPositionOf(frame), c.area.getPosition());
    }
}

TEST(SpriteSheet, IndicesOutsideTheSheetGiveNullImages)
{
    const vendrosil::SpriteSheet sheet{positionCodedSheet(92, 5655), 1, 61};
    for (const int index : {-1, 61, 1000, std::numeric_limits<int>::min()})
        EXPECT_TRUE(sheet.getSprite(index).isNull()) << index;
    EXPECT_FALSE(sheet.getSprite(60).isNull());

    // A picture that did not decode gives blank frames, not a crash.
    const vendrosil::SpriteSheet blank{juce::Image{}, 1, 61};
    EXPECT_TRUE(blank.getSprite(0).isNull());
    EXPECT_TRUE(blank.getSprite(30).isNull());
}

TEST(SpriteSheet, FramesShareTheSheetsPixels)
{
    auto picture = positionCodedSheet(92, 5655);
    const vendrosil::SpriteSheet sheet{picture, 1, 61};
    const auto frame = sheet.getSprite(2);
    EXPECT_EQ(frameIndexIn(sheet, frame), 2);

    picture.setPixelAt(5, 185 + 7, juce::Colours::hotpink); // frame 2 starts at y 185
    EXPECT_EQ(frame.getPixelAt(5, 7), juce::Colours::hotpink);
}

} // namespace
