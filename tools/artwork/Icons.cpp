/*
 * Builds the suite's small SVG icons and the wordmark as text by drawing each shape as a JUCE path
 * and converting it to SVG path data. number and point format coordinates compactly, toSvgPathData
 * walks a path element by element, and svg wraps the path elements in the root element. Holes come
 * from the even-odd fill rule, so each cut-out shape is simply added to the same path as the shape
 * it cuts.
 */
#include "tools/artwork/Artwork.h"

namespace artwork
{
namespace
{
// Formats to two decimals, then drops trailing zeros and a bare point, but only while a point
// remains. 10.00 goes through 10.0 and 10. and stops at 10, while 2.50 becomes 2.5. A value that
// rounds to nothing, such as -0.004, gives -0.00, shrinks to -0 and is written as 0.
juce::String number(float value)
{
    auto text = juce::String(value, 2);
    // Trailing zeros only make the file longer.
    while (text.containsChar('.') && (text.endsWithChar('0') || text.endsWithChar('.')))
        text = text.dropLastCharacters(1);
    return text == "-0" ? juce::String("0") : text;
}

juce::String point(float x, float y) { return number(x) + " " + number(y); }

juce::String svg(const juce::String& sizeAttributes, const juce::String& viewBox, const juce::String& body)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + sizeAttributes + " viewBox=\"" + viewBox + "\">\n" + body +
           "</svg>\n";
}

juce::Path roundedSquare(float x, float y, float side, float corner)
{
    juce::Path p;
    p.addRoundedRectangle(x, y, side, side, corner);
    return p;
}
} // namespace

// Each element becomes one absolute command with all its points, so curves keep their control
// points. Commands run together with no separator, which SVG path syntax allows since each starts
// with a letter.
juce::String toSvgPathData(const juce::Path& path)
{
    juce::String data;
    for (juce::Path::Iterator i(path); i.next();)
    {
        using E = juce::Path::Iterator;
        switch (i.elementType)
        {
        case E::startNewSubPath:
            data << "M" << point(i.x1, i.y1);
            break;
        case E::lineTo:
            data << "L" << point(i.x1, i.y1);
            break;
        case E::quadraticTo:
            data << "Q" << point(i.x1, i.y1) << " " << point(i.x2, i.y2);
            break;
        case E::cubicTo:
            data << "C" << point(i.x1, i.y1) << " " << point(i.x2, i.y2) << " " << point(i.x3, i.y3);
            break;
        case E::closePath:
            data << "Z";
            break;
        }
    }
    return data;
}

juce::String checkboxUncheckedSvg()
{
    // A ring: the outer square and the inner one, cut out by the even-odd rule.
    juce::Path ring = roundedSquare(2.0f, 2.0f, 16.0f, 3.0f);
    // The inner square is inset by 1.5 on every side, so the ring is 1.5 units thick.
    ring.addRoundedRectangle(3.5f, 3.5f, 13.0f, 13.0f, 1.75f);
    return svg("width=\"20\" height=\"20\"", "0 0 20 20",
               "  <path fill-rule=\"evenodd\" d=\"" + toSvgPathData(ring) + "\"/>\n");
}

juce::String checkboxCheckedSvg()
{
    // A filled square with the check mark cut out of it.
    juce::Path box = roundedSquare(2.0f, 2.0f, 16.0f, 3.0f);
    juce::Path tick;
    tick.startNewSubPath(5.5f, 10.2f);
    tick.lineTo(8.6f, 13.3f);
    tick.lineTo(14.5f, 7.0f);
    // The tick is stroked into an outline 1.8 units wide with sharp corners and square ends, so it
    // can join the box in one path and be cut out by the even-odd rule.
    juce::Path stroked;
    juce::PathStrokeType(1.8f, juce::PathStrokeType::mitered, juce::PathStrokeType::square)
        .createStrokedPath(stroked, tick);
    return svg("width=\"20\" height=\"20\"", "0 0 20 20",
               "  <path fill-rule=\"evenodd\" d=\"" + toSvgPathData(box) + toSvgPathData(stroked) + "\"/>\n");
}

juce::String cogSvg()
{
    // Eight teeth around a ring with a round hole.
    constexpr int teeth = 8;
    // Radii in the 24-unit view box: the teeth reach 10.5 from the centre, the body between them 8
    // and the hole 3.4.
    constexpr float outer = 10.5f, root = 8.0f, hole = 3.4f;
    const juce::Point<float> centre{12.0f, 12.0f};
    juce::Path cog;
    for (int i = 0; i < teeth; ++i)
    {
        // Each tooth sits in a 45-degree step, with angles clockwise from 12 o'clock. Its flat top
        // spans ±0.17 of the step, its sloping sides start at ±0.27 on the body, and the body runs
        // on to the step's edge. The last tooth ends at 7.5 steps, the same point as the start
        // half a step before 0, so the contour closes without a seam.
        const auto step = juce::MathConstants<float>::twoPi / teeth;
        const auto a = step * static_cast<float>(i);
        const auto at = [&](float radius, float angle) { return centre.getPointOnCircumference(radius, angle); };
        const auto toothHalf = step * 0.17f, baseHalf = step * 0.27f;
        if (i == 0)
            cog.startNewSubPath(at(root, a - step * 0.5f));
        cog.lineTo(at(root, a - baseHalf));
        cog.lineTo(at(outer, a - toothHalf));
        cog.lineTo(at(outer, a + toothHalf));
        cog.lineTo(at(root, a + baseHalf));
        cog.lineTo(at(root, a + step * 0.5f));
    }
    cog.closeSubPath();
    cog.addEllipse(centre.x - hole, centre.y - hole, hole * 2.0f, hole * 2.0f);
    return svg("width=\"100%\" height=\"100%\"", "0 0 24 24",
               "  <rect width=\"24\" height=\"24\" fill-opacity=\"0\"/>\n"
               "  <path fill-rule=\"evenodd\" d=\"" +
                   toSvgPathData(cog) + "\"/>\n");
}

juce::String crossSvg()
{
    return svg("width=\"24\" height=\"24\"", "0 0 24 24",
               "  <path d=\"M6 6L18 18M18 6L6 18\" stroke=\"black\" stroke-width=\"1.5\" fill=\"none\"/>\n");
}

juce::String logoSvg(const Typefaces& typefaces)
{
    constexpr float width = 2537.0f, height = 466.0f;

    // The wordmark in the bold face, glyph outlines only, so no font is needed to show it.
    const auto font = typefaces.boldAt(400.0f).withExtraKerningFactor(0.06f);
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText(font, "VENDROSIL", 0.0f, 0.0f);
    juce::Path word;
    glyphs.createPath(word);

    // The mark: a diamond with a V cut out of it, as tall as the capitals.
    const auto letters = word.getBounds();
    const auto capHeight = letters.getHeight();
    juce::Path mark;
    // A four-sided polygon with a vertex straight up is a diamond. Its radius of 0.65 cap heights
    // makes its points reach 0.15 cap heights above and below the letters.
    mark.addPolygon({capHeight * 0.5f, capHeight * 0.5f}, 4, capHeight * 0.5f * 1.3f, 0.0f);
    juce::Path vee;
    vee.startNewSubPath(capHeight * 0.22f, capHeight * 0.3f);
    vee.lineTo(capHeight * 0.36f, capHeight * 0.3f);
    vee.lineTo(capHeight * 0.5f, capHeight * 0.68f);
    vee.lineTo(capHeight * 0.64f, capHeight * 0.3f);
    vee.lineTo(capHeight * 0.78f, capHeight * 0.3f);
    vee.lineTo(capHeight * 0.57f, capHeight * 0.86f);
    vee.lineTo(capHeight * 0.43f, capHeight * 0.86f);
    vee.closeSubPath();
    mark.addPath(vee);
    // The mark is built from y = 0, so shifting it by the letters' top lines the two up.
    mark.applyTransform(juce::AffineTransform::translation(0.0f, letters.getY()));

    // The letters overlap their own contours in places, so they keep the non-zero rule; only the
    // mark cuts its V out with the even-odd rule.
    const auto gap = capHeight * 0.35f;
    // Moves the word so its left edge starts one gap, 0.35 cap heights, to the right of the
    // diamond's right point.
    word.applyTransform(juce::AffineTransform::translation(mark.getBounds().getRight() + gap - letters.getX(), 0.0f));
    juce::Path both(mark);
    both.addPath(word);
    // One transform for both paths keeps their spacing. With proportions preserved, the combined
    // shape fills the 2537 × 466 box less an 8-unit margin in one direction and is centred in the
    // other.
    const auto fit = both.getTransformToScaleToFit(juce::Rectangle<float>(width, height).reduced(8.0f), true);
    mark.applyTransform(fit);
    word.applyTransform(fit);

    return svg("width=\"100%\" height=\"100%\"", "0 0 2537 466",
               "  <path fill-rule=\"evenodd\" d=\"" + toSvgPathData(mark) + "\"/>\n  <path d=\"" + toSvgPathData(word) +
                   "\"/>\n");
}

} // namespace artwork
