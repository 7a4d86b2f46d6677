/*
 * Cuts the sheet into columns × rows frames once when constructed and hands out copies of those;
 * getSprite returns a null image for any index outside them.
 */
#include "editor/SpriteSheet.h"

namespace vendrosil
{
namespace
{
// Cell sizes may be fractional and are rounded: on a 4270-high sheet of 61 rows, a cell is 70 high
// and frame 5 starts at y 350.
juce::Rectangle<int> frameArea(const juce::Image& sheet, int columns, int rows, int index)
{
    const auto cellWidth = static_cast<float>(sheet.getWidth()) / static_cast<float>(columns);
    const auto cellHeight = static_cast<float>(sheet.getHeight()) / static_cast<float>(rows);
    return {juce::roundToInt(static_cast<float>(index % columns) * cellWidth),
            juce::roundToInt(static_cast<float>(index / columns) * cellHeight), juce::roundToInt(cellWidth),
            juce::roundToInt(cellHeight)};
}
} // namespace

SpriteSheet::SpriteSheet(const juce::Image& sheet, int columnsToUse, int rowsToUse)
    : image(sheet), columns(columnsToUse), rows(rowsToUse)
{
    const int numSprites = getNumSprites();
    frames.reserve(static_cast<size_t>(juce::jmax(0, numSprites)));
    for (int index = 0; index < numSprites; ++index)
        frames.push_back(image.getClippedImage(frameArea(image, columns, rows, index)));
}

// A zero or negative dimension gives no frames rather than a negative count.
int SpriteSheet::getNumSprites() const noexcept { return columns > 0 && rows > 0 ? columns * rows : 0; }

juce::Image SpriteSheet::getSprite(int index) const
{
    if (index < 0 || index >= static_cast<int>(frames.size()))
        return {};
    return frames[static_cast<size_t>(index)];
}

} // namespace vendrosil
