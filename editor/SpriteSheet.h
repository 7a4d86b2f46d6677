#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace vendrosil
{

/** A picture cut into a grid of equal frames, numbered row by row. Frames share the sheet's pixels. */
class SpriteSheet
{
public:
    SpriteSheet(const juce::Image& sheet, int columns, int rows);

    int getNumSprites() const noexcept;

    /** The whole sheet. */
    const juce::Image& getImage() const noexcept { return image; }

    /** The frame as a clipped view of the sheet; a null image for an index outside the sheet. */
    juce::Image getSprite(int index) const;

private:
    juce::Image image;
    int columns;
    int rows;
    // Cut once, so that choosing a frame while painting allocates nothing.
    std::vector<juce::Image> frames;
};

} // namespace vendrosil
