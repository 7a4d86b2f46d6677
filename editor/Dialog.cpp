/*
 * Lays out and paints the suite's dialog panel. getInnerBounds strips the border. The header and
 * body content areas split that inner rectangle at headerHeight and then take off the padding.
 * paint clips to the rounded outline, fills the background and the header band, and finally draws
 * the border as an even-odd ring between the outer and inner rounded rectangles.
 */
#include "editor/Dialog.h"

#include "editor/LookAndFeel.h"

namespace veskPluginSuite
{

juce::Rectangle<float> Dialog::getInnerBounds() const { return borderWidth.subtractedFrom(getLocalBounds().toFloat()); }

juce::Rectangle<float> Dialog::getHeaderContentBounds() const
{
    auto inner = getInnerBounds();
    // The band is limited to the inner height. With the default 1 border, 16 padding and 52 band
    // on a 300x200 dialog, the header content is x 17, y 17, 266 by 20.
    return padding.subtractedFrom(inner.removeFromTop(juce::jmin(inner.getHeight(), headerHeight)));
}

juce::Rectangle<float> Dialog::getBodyContentBounds() const
{
    const auto inner = getInnerBounds();
    // A dialog lower than its band has no body: the height goes negative rather than the
    // body borrowing the band's space.
    const auto bodyHeight = juce::jmin(inner.getHeight() - headerHeight, inner.getHeight());
    return padding.subtractedFrom(
        juce::Rectangle<float>{inner.getX(), inner.getBottom() - bodyHeight, inner.getWidth(), bodyHeight});
}

void Dialog::paint(juce::Graphics& g)
{
    auto const* const lf = dynamic_cast<LookAndFeel const*>(&getLookAndFeel());
    if (lf == nullptr)
        return;

    const auto& colours = lf->getColours();
    const auto bounds = getLocalBounds().toFloat();

    juce::Path outline;
    outline.addRoundedRectangle(bounds, cornerRadius);
    g.reduceClipRegion(outline);

    g.fillAll(colours.dialogBackground);

    g.setColour(colours.dialogHeader);
    // The band is painted from the outer top edge, so the border ring drawn afterwards covers its
    // edge.
    g.fillRect(juce::Rectangle<float>(0.0f, 0.0f, bounds.getWidth(), juce::jmin(bounds.getHeight(), headerHeight)));

    const auto inner = getInnerBounds();
    juce::Path ring;
    ring.addRoundedRectangle(bounds, cornerRadius);
    // The inner corner radius is reduced by half of the summed border sides, giving 8 - 2 / 2 = 7
    // with the defaults, so the inner curve follows the outer one.
    ring.addRoundedRectangle(inner.getX(), inner.getY(), inner.getWidth(), inner.getHeight(),
                             cornerRadius - borderWidth.getLeftAndRight() / 2.0f,
                             cornerRadius - borderWidth.getTopAndBottom() / 2.0f);
    // Even-odd winding turns the inner rectangle into a hole, leaving only the ring to be filled.
    ring.setUsingNonZeroWinding(false);
    g.setColour(colours.dialogBorder);
    g.fillPath(ring);
}

} // namespace veskPluginSuite
