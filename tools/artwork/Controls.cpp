/*
 * Paints the suite's control sprites. A knob strip gets one pointer angle per frame; a push button
 * and a lever switch each get a two-frame strip, unlit and lit or thrown left and right. Each
 * public render function hands a frame-drawing lambda to renderFrames, which makes one transparent
 * software image, clips to each frame's cell from frameBounds in turn and lets the lambda paint
 * there. The drawing helpers layer shapes back to front, shadow first. Every size is a fraction of
 * one radius or size, so each part scales with its frame.
 */
#include "tools/artwork/Artwork.h"

namespace artwork
{
namespace
{
// Frame i points at -150 + 5 i degrees, so a 61-frame strip sweeps from -150 to +150.
constexpr float firstFrameDegrees = -150.0f;
constexpr float degreesPerFrame = 5.0f;

// Angle 0 lands straight above the centre. Screen y grows downwards, so growing angles move the
// point clockwise; at π/2 it lies radius to the right.
juce::Point<float> onCircle(juce::Point<float> centre, float radius, float radians)
{
    // Clockwise from 12 o'clock, as the knobs turn.
    return {centre.x + radius * std::sin(radians), centre.y - radius * std::cos(radians)};
}

void fillCircle(juce::Graphics& g, juce::Point<float> centre, float radius)
{
    g.fillEllipse(juce::Rectangle<float>(radius * 2.0f, radius * 2.0f).withCentre(centre));
}

// Paints a radial gradient from a centre nudged down by 7% of the radius. It is at full strength
// in the middle, still 80% of it at 0.8 of the way out and clear at 1.12 radii. It is painted
// before the body, so mostly a soft ring past the body's edge stays visible, heavier below.
void dropShadow(juce::Graphics& g, juce::Point<float> centre, float radius, float strength)
{
    const auto shadowCentre = centre.translated(0.0f, radius * 0.07f);
    juce::ColourGradient shadow(juce::Colours::black.withAlpha(strength), shadowCentre,
                                juce::Colours::black.withAlpha(0.0f), shadowCentre.translated(radius * 1.12f, 0.0f),
                                true);
    shadow.addColour(0.8, juce::Colours::black.withAlpha(strength * 0.8f));
    g.setGradientFill(shadow);
    fillCircle(g, shadowCentre, radius * 1.12f);
}

void drawKnob(juce::Graphics& g, juce::Point<float> centre, float radius, float angle)
{
    dropShadow(g, centre, radius, 0.55f);

    // Skirt: dark, lit from above, with ridges that turn with the knob.
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff5c5c5e), centre.translated(0.0f, -radius),
                                           juce::Colour(0xff111112), centre.translated(0.0f, radius), false));
    fillCircle(g, centre, radius);

    // Each ridge's shade comes from its own angle, and that angle includes the pointer's, so the
    // ridges turn from frame to frame. A ridge at the top (a = 0) gets grey level 0.36, one at the
    // bottom (a = π) gets 0.06.
    constexpr int ridges = 36;
    for (int i = 0; i < ridges; ++i)
    {
        const auto a = angle + juce::MathConstants<float>::twoPi * static_cast<float>(i) / ridges;
        // Ridges facing the light catch it, the others stay dark.
        const auto light = 0.5f - 0.5f * std::cos(a);
        g.setColour(juce::Colour::greyLevel(0.06f + 0.3f * (1.0f - light)).withAlpha(0.9f));
        g.drawLine(juce::Line<float>(onCircle(centre, radius * 0.84f, a), onCircle(centre, radius * 0.985f, a)),
                   radius * 0.045f);
    }

    g.setColour(juce::Colour(0xff070707));
    g.drawEllipse(juce::Rectangle<float>(radius * 2.0f, radius * 2.0f).withCentre(centre), radius * 0.03f);

    // Cap: a shallow dome lit from the upper left.
    const auto capRadius = radius * 0.78f;
    g.setColour(juce::Colour(0xff050505));
    // This black disc is slightly larger than the cap, which leaves a thin dark gap between cap
    // and skirt.
    fillCircle(g, centre, capRadius + radius * 0.035f);
    juce::ColourGradient cap(juce::Colour(0xff4a4a4d), centre.translated(-capRadius * 0.45f, -capRadius * 0.55f),
                             juce::Colour(0xff0e0e0f), centre.translated(capRadius * 0.6f, capRadius * 0.9f), true);
    cap.addColour(0.45, juce::Colour(0xff232325));
    g.setGradientFill(cap);
    fillCircle(g, centre, capRadius);

    // The cap's edge catches the light above it.
    juce::Path rim;
    // JUCE measures arc angles clockwise from 12 o'clock, so -1.9 to 1.9 radians covers the top of
    // the cap, about 109 degrees either side.
    rim.addCentredArc(centre.x, centre.y, capRadius - radius * 0.03f, capRadius - radius * 0.03f, 0.0f, -1.9f, 1.9f,
                      true);
    g.setColour(juce::Colours::white.withAlpha(0.14f));
    g.strokePath(rim,
                 juce::PathStrokeType(radius * 0.035f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // Pointer: a cream line from the middle of the cap over the skirt's edge.
    const juce::Line<float> pointer(onCircle(centre, radius * 0.22f, angle), onCircle(centre, radius * 0.96f, angle));
    juce::Path line;
    // The segment's outline is stroked with rounded joins and ends and the result filled, so the
    // pointer's ends come out round.
    line.addLineSegment(pointer, radius * 0.085f);
    juce::PathStrokeType(radius * 0.085f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath(line, line);
    g.setColour(juce::Colour(0xfff3f0e6));
    g.fillPath(line);
}

void drawPushButton(juce::Graphics& g, juce::Point<float> centre, float radius, bool lit)
{
    // Shadow, two bezel rings, a dark seat and the lens are painted in that order, each smaller
    // than the last. The outer ring is bright at the top and the inner one dark at the top, so the
    // bezel reads as a raised rim around a recess.
    dropShadow(g, centre, radius, 0.5f);

    // Chrome bezel.
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xffeeeeee), centre.translated(0.0f, -radius),
                                           juce::Colour(0xff585858), centre.translated(0.0f, radius), false));
    fillCircle(g, centre, radius);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff3c3c3c), centre.translated(0.0f, -radius),
                                           juce::Colour(0xffd8d8d8), centre.translated(0.0f, radius), false));
    fillCircle(g, centre, radius * 0.84f);
    g.setColour(juce::Colour(0xff101010));
    fillCircle(g, centre, radius * 0.76f);

    // Lens.
    const auto lensRadius = radius * 0.7f;
    // Both lens gradients are radial from a point up and to the left of the centre and are darkest
    // at the lens's bottom edge; lit only swaps the colours.
    const auto glowCentre = centre.translated(-lensRadius * 0.2f, -lensRadius * 0.25f);
    juce::ColourGradient lens =
        lit ? juce::ColourGradient(juce::Colour(0xffffd2b0), glowCentre, juce::Colour(0xff9c0810),
                                   centre.translated(0.0f, lensRadius), true)
            : juce::ColourGradient(juce::Colour(0xff6a2024), glowCentre, juce::Colour(0xff1c0405),
                                   centre.translated(0.0f, lensRadius), true);
    lens.addColour(0.35, lit ? juce::Colour(0xffff3b30) : juce::Colour(0xff4a0e12));
    g.setGradientFill(lens);
    fillCircle(g, centre, lensRadius);

    // Reflection on the lens.
    g.setGradientFill(juce::ColourGradient(
        juce::Colours::white.withAlpha(lit ? 0.55f : 0.3f), centre.translated(0.0f, -lensRadius * 0.9f),
        juce::Colours::white.withAlpha(0.0f), centre.translated(0.0f, -lensRadius * 0.1f), false));
    // The reflection is an ellipse in the lens's upper half, its gradient fading out before the
    // centre.
    g.fillEllipse(juce::Rectangle<float>(lensRadius * 1.3f, lensRadius * 0.8f)
                      .withCentre(centre.translated(0.0f, -lensRadius * 0.48f)));
}

// size sets every part. The washer has radius 0.55 size and the hexagonal nut 0.4, and the lever
// reaches 1.05 size to one side with a ball of 0.27 size at its tip.
void drawLeverSwitch(juce::Graphics& g, juce::Point<float> centre, float size, bool on)
{
    // Washer and nut.
    dropShadow(g, centre, size * 0.55f, 0.45f);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xffe6e6e6), centre.translated(0.0f, -size * 0.55f),
                                           juce::Colour(0xff4e4e4e), centre.translated(0.0f, size * 0.55f), false));
    fillCircle(g, centre, size * 0.55f);
    juce::Path nut;
    // Six sides rotated by π/6 put flats at the top and bottom instead of points.
    nut.addPolygon(centre, 6, size * 0.4f, juce::MathConstants<float>::pi / 6.0f);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff5c5c5c), centre.translated(0.0f, -size * 0.4f),
                                           juce::Colour(0xffcfcfcf), centre.translated(0.0f, size * 0.4f), false));
    g.fillPath(nut);
    g.setColour(juce::Colour(0xff2a2a2a));
    g.strokePath(nut, juce::PathStrokeType(size * 0.03f));
    g.setColour(juce::Colour(0xff1a1a1a));
    fillCircle(g, centre, size * 0.2f);

    // Lever: a tapered bat with a round end, thrown to one side.
    const float side = on ? 1.0f : -1.0f;
    const auto tip = centre.translated(side * size * 1.05f, -size * 0.12f);
    juce::Path lever;
    lever.startNewSubPath(centre.translated(0.0f, -size * 0.16f));
    lever.lineTo(tip.translated(0.0f, -size * 0.11f));
    lever.lineTo(tip.translated(0.0f, size * 0.11f));
    lever.lineTo(centre.translated(0.0f, size * 0.16f));
    lever.closeSubPath();
    g.setColour(juce::Colours::black.withAlpha(0.35f));
    // The lever's shadow is the same outline shifted down by 0.12 size and painted before the
    // lever itself; the ball gets the same treatment below.
    g.fillPath(lever, juce::AffineTransform::translation(0.0f, size * 0.12f));
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xfffafafa), centre.translated(0.0f, -size * 0.16f),
                                           juce::Colour(0xff6a6a6a), centre.translated(0.0f, size * 0.16f), false));
    g.fillPath(lever);

    const auto ballRadius = size * 0.27f;
    g.setColour(juce::Colours::black.withAlpha(0.4f));
    fillCircle(g, tip.translated(0.0f, size * 0.12f), ballRadius);
    juce::ColourGradient ball(juce::Colours::white, tip.translated(-ballRadius * 0.3f, -ballRadius * 0.45f),
                              juce::Colour(0xff5a5a5a), tip.translated(ballRadius * 0.6f, ballRadius), true);
    ball.addColour(0.4, juce::Colour(0xffd6d6d6));
    g.setGradientFill(ball);
    fillCircle(g, tip, ballRadius);
    g.setColour(juce::Colour(0xff3a3a3a));
    g.drawEllipse(juce::Rectangle<float>(ballRadius * 2.0f, ballRadius * 2.0f).withCentre(tip), size * 0.025f);
}

// Creates a cleared ARGB image of JUCE's software image type. drawFrame is then called once per
// frame with that frame's bounds and index.
template<typename DrawFrame>
juce::Image renderFrames(int width, int height, int frames, DrawFrame&& drawFrame)
{
    juce::Image image(juce::Image::ARGB, width, height, true, juce::SoftwareImageType{});
    juce::Graphics g(image);
    for (int i = 0; i < frames; ++i)
    {
        const auto bounds = frameBounds(width, height, frames, i);
        // Restoring the state after each frame matters: without it each reduceClipRegion would
        // intersect with the previous cell, and later frames would be clipped away entirely.
        const juce::Graphics::ScopedSaveState state(g);
        // The clip keeps a frame's shadow and lever from spilling into the cells above and below.
        g.reduceClipRegion(bounds.toNearestInt());
        drawFrame(g, bounds, i);
    }
    return image;
}
} // namespace

// For the medium knob strip, 5655 / 61 gives 92.70 rows per cell. Frame 1 gets top 93 and height
// 93, and frame 2 gets top round(185.41) = 185, so the two share row 185. The small and large
// strips divide exactly, at 72 and 103 rows per frame.
juce::Rectangle<float> frameBounds(int width, int height, int frames, int index)
{
    // The sprite cutter rounds each frame's top and height separately, so with a fractional frame
    // height neighbouring frames share a row; every frame is drawn centred in its own cut.
    const auto cellHeight = static_cast<float>(height) / static_cast<float>(frames);
    const auto top = juce::roundToInt(static_cast<float>(index) * cellHeight);
    const auto frameHeight = juce::roundToInt(cellHeight);
    return juce::Rectangle<int>(0, top, width, frameHeight).toFloat();
}

juce::Image renderKnobStrip(int width, int height, int frames)
{
    return renderFrames(width, height, frames,
                        [](juce::Graphics& g, juce::Rectangle<float> bounds, int index)
                        {
                            // 0.41 × 1.12 ≈ 0.46 of the shorter side, so even the drop shadow fits
                            // inside the cell.
                            const auto radius = std::min(bounds.getWidth(), bounds.getHeight()) * 0.41f;
                            const auto degrees = firstFrameDegrees + degreesPerFrame * static_cast<float>(index);
                            drawKnob(g, bounds.getCentre(), radius, juce::degreesToRadians(degrees));
                        });
}

juce::Image renderToggleButton(int width, int height)
{
    return renderFrames(
        width, height, 2,
        [](juce::Graphics& g, juce::Rectangle<float> bounds, int index)
        { drawPushButton(g, bounds.getCentre(), std::min(bounds.getWidth(), bounds.getHeight()) * 0.4f, index == 1); });
}

juce::Image renderToggleSwitch(int width, int height)
{
    return renderFrames(width, height, 2,
                        [](juce::Graphics& g, juce::Rectangle<float> bounds, int index) {
                            // For the 80 × 124 strip, each frame is 80 × 62, so size is min(40,
                            // 62) × 0.6 = 24. The ball's far edge then sits 1.05 × 24 + 0.27 × 24
                            // ≈ 31.7 pixels from the centre, inside the 40-pixel half width.
                            drawLeverSwitch(g, bounds.getCentre(),
                                            std::min(bounds.getWidth() * 0.5f, bounds.getHeight()) * 0.6f, index == 1);
                        });
}

} // namespace artwork
