/*
 * Renders the brushed-metal background pictures of the equaliser and compressor panels, drawn at
 * layout::backgroundScale times the panel size. ParameterRanges builds the ranged parameters of
 * both plug-ins once and maps a parameter value to its 0..1 proportion, so each knob-scale tick
 * lands where the knob's pointer will point for that value. brushedMetal makes the seeded grain
 * image, and PanelPainter wraps a Graphics on it, scaled so that every drawing call uses panel
 * pixels. Each render function creates the image, draws the frame first and then titles, scales
 * and meter faces on top, and returns the image.
 */
#include "tools/artwork/Artwork.h"

#include "compressor/ParameterLayout.h"
#include "equaliser/ParameterLayout.h"

namespace artwork
{
namespace layout = veskPluginSuite::panelLayout;

// Builds one instance of every equaliser and compressor parameter from the layout factories and
// keeps them keyed by parameter ID, so proportionOf can reach each parameter's NormalisableRange.
ParameterRanges::ParameterRanges()
{
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> all;
    all.push_back(vesk2::createHiPassFrequencyParameter());
    all.push_back(vesk2::createLowShelfFrequencyParameter());
    all.push_back(vesk2::createLowShelfGainParameter());
    all.push_back(vesk2::createLowMidFrequencyParameter());
    all.push_back(vesk2::createLowMidGainParameter());
    all.push_back(vesk2::createLowMidQParameter());
    all.push_back(vesk2::createHighMidFrequencyParameter());
    all.push_back(vesk2::createHighMidGainParameter());
    all.push_back(vesk2::createHighMidQParameter());
    all.push_back(vesk2::createHighShelfFrequencyParameter());
    all.push_back(vesk2::createHighShelfGainParameter());
    all.push_back(vesk2::createLowPassFrequencyParameter());
    all.push_back(vesk2::createGainParameter());
    all.push_back(vesk3::createInputGainParameter());
    all.push_back(vesk3::createThresholdParameter());
    all.push_back(vesk3::createRatioParameter());
    all.push_back(vesk3::createAttackParameter());
    all.push_back(vesk3::createReleaseParameter());
    all.push_back(vesk3::createMakeUpGainParameter());
    all.push_back(vesk3::createBlendParameter());
    for (auto& parameter : all)
    {
        // The ID is copied into a local first, so the key is read before ownership of the
        // parameter passes into the container.
        const auto id = parameter->getParameterID();
        parameters.emplace(id, std::move(parameter));
    }
}

// Uses the parameter's own NormalisableRange, so a skewed range spaces its marks unevenly just as
// the knob does. An unknown ID asserts in debug builds and returns 0 in release builds, which puts
// the mark at the start of the arc.
float ParameterRanges::proportionOf(std::string_view parameterId, float value) const
{
    // A string_view need not end in a null character, so the juce::String is built from the data
    // pointer and the size.
    const auto found = parameters.find(juce::String(parameterId.data(), parameterId.size()));
    jassert(found != parameters.end());
    if (found == parameters.end())
        return 0.0f;
    return found->second->getNormalisableRange().convertTo0to1(value);
}

namespace
{
// The factor between panel pixels and image pixels; the painter applies it once as a transform.
constexpr auto scale = static_cast<float>(layout::backgroundScale);

const juce::Colour ink{0xff1e1e20};
const juce::Colour engraveLight = juce::Colours::white.withAlpha(0.55f);
const juce::Colour faceColour{0xfff1e8cf};
const juce::Colour faceInk{0xff1a1712};
const juce::Colour redZone{0xffc4161c};

// Angles run clockwise from straight up because screen y grows downward. For example, radians π/2
// gives (centre.x + radius, centre.y), the 3 o'clock point. A negative radius gives the opposite
// point.
juce::Point<float> onCircle(juce::Point<float> centre, float radius, float radians)
{
    return {centre.x + radius * std::sin(radians), centre.y - radius * std::cos(radians)};
}

/** Brushed aluminium: long horizontal grain, lit a little brighter towards the top. */
juce::Image brushedMetal(int width, int height, juce::int64 seed)
{
    // The image is RGB with no alpha and is not cleared, because the loop below writes every
    // pixel.
    juce::Image image(juce::Image::RGB, width, height, false, juce::SoftwareImageType{});
    // A fixed seed gives the same picture on every run; the two panels pass different seeds, so
    // their grain differs.
    juce::Random random(seed);
    const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < height; ++y)
    {
        // Brightness falls linearly from 1.0 on the top row to just above 0.92 on the bottom row.
        const auto light = 1.0f - 0.08f * static_cast<float>(y) / static_cast<float>(height);
        // rowShade lies within ±5 and stays fixed for the whole row; the grain starts within ±4
        // and then drifts along the row, held within ±7.
        const auto rowShade = (random.nextFloat() - 0.5f) * 10.0f;
        auto grain = (random.nextFloat() - 0.5f) * 8.0f;
        for (int x = 0; x < width; ++x)
        {
            // The grain drifts only now and then, which gives long streaks (and a small file).
            if (random.nextInt(24) == 0)
                grain = juce::jlimit(-7.0f, 7.0f, grain + (random.nextFloat() - 0.5f) * 6.0f);
            // The distance to the nearest border darkens the outer 24 pixels. At edge 0 the
            // vignette is −14.4, at edge 20 it is −2.4, and from 24 inwards it is 0.
            const auto edge = std::min({x, y, width - 1 - x, height - 1 - y});
            const auto vignette = edge < 24 ? -static_cast<float>(24 - edge) * 0.6f : 0.0f;
            // With no shade or grain, the top row gives 196, and the bottom row gives about 196 ×
            // 0.92 ≈ 180.
            const auto v = (196.0f + rowShade + grain) * light + vignette;
            const auto level = static_cast<juce::uint8>(juce::jlimit(0, 255, juce::roundToInt(v)));
            // Blue is set 3 above red and green, capped at 255; adding 3 to the uint8 promotes it
            // to int, so the sum cannot wrap.
            pixels.setPixelColour(x, y, juce::Colour(level, level, static_cast<juce::uint8>(std::min(255, level + 3))));
        }
    }
    return image;
}

/** Draws on a background in panel pixels; the picture itself is twice as large. */
class PanelPainter
{
public:
    // Keeps references to the typefaces and ranges, and its Graphics draws into the image. All
    // three must outlive the painter.
    PanelPainter(juce::Image& imageToUse, const Typefaces& typefacesToUse, const ParameterRanges& rangesToUse)
        : g(imageToUse), typefaces(typefacesToUse), ranges(rangesToUse)
    {
        // After this transform, all coordinates below are in panel pixels, whatever the size of
        // the picture.
        g.addTransform(juce::AffineTransform::scale(scale));
    }

    juce::Graphics& graphics() { return g; }

    // Draws a dark outer outline and a lighter line one pixel inside it, then one screw 9 pixels
    // in from each corner.
    void frame()
    {
        const auto bounds = juce::Rectangle<float>(0.0f, 0.0f, layout::panelWidth, layout::panelHeight);
        g.setColour(juce::Colours::black.withAlpha(0.45f));
        g.drawRect(bounds, 1.0f);
        g.setColour(juce::Colours::white.withAlpha(0.35f));
        g.drawRect(bounds.reduced(1.0f), 0.5f);

        for (const auto& corner : {juce::Point<float>(9.0f, 9.0f), juce::Point<float>(layout::panelWidth - 9.0f, 9.0f),
                                   juce::Point<float>(9.0f, layout::panelHeight - 9.0f),
                                   juce::Point<float>(layout::panelWidth - 9.0f, layout::panelHeight - 9.0f)})
            screw(corner);
    }

    // The font is 1.25 times the box height. The text is drawn three times, with a light copy
    // down-right, a dark copy up-left and the ink on top, so it reads as cut into the metal.
    void numeral(const juce::String& text, juce::Rectangle<float> area)
    {
        const auto font = typefaces.boldAt(area.getHeight() * 1.25f);
        g.setFont(font);
        g.setColour(engraveLight);
        g.drawText(text, area.translated(0.8f, 0.8f), juce::Justification::centred, false);
        g.setColour(juce::Colours::black.withAlpha(0.35f));
        g.drawText(text, area.translated(-0.6f, -0.6f), juce::Justification::centred, false);
        g.setColour(ink);
        g.drawText(text, area, juce::Justification::centred, false);
    }

    /** An engraved text centred on a point. */
    void text(const juce::String& text, juce::Point<float> centre, const juce::Font& font, juce::Colour colour = ink)
    {
        // Four pixels of slack are added to the measured width, so the centred text fits inside
        // its box.
        const auto width = font.getStringWidthFloat(text) + 4.0f;
        const auto area = juce::Rectangle<float>(width, font.getHeight()).withCentre(centre);
        g.setFont(font);
        g.setColour(engraveLight);
        // The light copy sits half a pixel lower than the ink, which gives the engraved edge.
        g.drawText(text, area.translated(0.0f, 0.5f), juce::Justification::centred, false);
        g.setColour(colour);
        g.drawText(text, area, juce::Justification::centred, false);
    }

    void title(const juce::String& label, juce::Point<float> centre) { text(label, centre, typefaces.boldAt(10.0f)); }

    void smallTitle(const juce::String& label, juce::Point<float> centre)
    {
        text(label, centre, typefaces.boldAt(8.0f));
    }

    // One scale position in the parameter's own units; its label is drawn beside the tick.
    struct Mark
    {
        float value;
        juce::String label; // empty: a tick without a number
    };

    /** Ticks and numbers around a knob, each at the angle the knob's pointer takes for its value. */
    void knobScale(const layout::KnobPlacement& knob, const std::vector<Mark>& marks)
    {
        // Ticks start 2 pixels outside the knob's edge and run 4 pixels outwards.
        const juce::Point<float> centre{knob.centreX(), knob.centreY()};
        const auto innerRadius = static_cast<float>(knob.side()) * 0.5f + 2.0f;
        const auto outerRadius = innerRadius + 4.0f;
        // Small knobs get 8-point numbers and every other size gets 9-point numbers.
        const auto font = typefaces.regularAt(knob.size == layout::KnobSize::small ? 8.0f : 9.0f);
        const auto arc = knob.arc();

        for (const auto& mark : marks)
        {
            // For example, a proportion of 0.75 puts the tick three quarters of the way from
            // arc.start to arc.end.
            const auto proportion = ranges.proportionOf(knob.parameterId, mark.value);
            const auto angle = arc.start + (arc.end - arc.start) * proportion;
            // Numbered marks get a thicker tick (1.1) than bare ones (0.8).
            tick(centre, innerRadius, outerRadius, angle, mark.label.isEmpty() ? 0.8f : 1.1f);
            if (mark.label.isEmpty())
                continue;
            // Wide numbers at the sides sit further out, so they clear the ticks.
            const auto halfWidth = font.getStringWidthFloat(mark.label) * 0.5f;
            // The extra distance grows with |sin(angle)|. A label 20 pixels wide (halfWidth 10) at
            // the 3 or 9 o'clock position moves 8 pixels further out, and straight up it moves
            // nothing.
            const auto radius =
                outerRadius + 2.0f + font.getHeight() * 0.45f + (halfWidth - 2.0f) * std::abs(std::sin(angle));
            text(mark.label, onCircle(centre, radius, angle), font);
        }
    }

    void tick(juce::Point<float> centre, float from, float to, float angle, float thickness)
    {
        g.setColour(ink);
        g.drawLine(juce::Line<float>(onCircle(centre, from, angle), onCircle(centre, to, angle)), thickness);
    }

    // Degrees are clockwise from straight up, the same convention as onCircle and addCentredArc.
    struct MeterMark
    {
        float degrees;
        juce::String label;
    };

    /** A VU face behind a needle meter: the scale lies on the circle the needle sweeps. */
    void meterFace(const layout::MeterPlacement& meter, const std::vector<MeterMark>& marks, float redFromDegrees)
    {
        const auto box = juce::Rectangle<float>(static_cast<float>(meter.x), static_cast<float>(meter.y),
                                                static_cast<float>(meter.width), static_cast<float>(meter.height));
        // Negative trims grow the box, so the face reaches 15 pixels above the meter, 7 below and
        // 14 to each side.
        const auto face = box.withTrimmedTop(-15.0f).withTrimmedBottom(-7.0f).expanded(14.0f, 0.0f);

        // Recess, then the face.
        g.setColour(juce::Colours::black.withAlpha(0.55f));
        // A dark rounded recess slightly larger than the face, then a light line offset 0.6 pixels
        // down below it, gives a bevelled cut-out.
        g.fillRoundedRectangle(face.expanded(2.5f), 4.0f);
        g.setColour(juce::Colours::white.withAlpha(0.5f));
        g.drawRoundedRectangle(face.expanded(3.0f).translated(0.0f, 0.6f), 4.5f, 0.6f);
        // The paper gradient runs from brighter at the top to darker at the bottom.
        juce::ColourGradient paper(faceColour.brighter(0.08f), face.getTopLeft(), faceColour.darker(0.12f),
                                   face.getBottomLeft(), false);
        g.setGradientFill(paper);
        g.fillRoundedRectangle(face, 3.0f);

        const juce::Point<float> pivot{meter.pivotX(), meter.pivotY()};
        const auto length = meter.needleLength();
        // The scale lies 10 pixels inside the needle's tip. marks must not be empty and must run
        // in ascending degrees, because front() and back() give the ends of the arc.
        const auto arcRadius = length - 10.0f;
        const auto first = juce::degreesToRadians(marks.front().degrees);
        const auto last = juce::degreesToRadians(marks.back().degrees);

        juce::Path scaleArc;
        // JUCE measures arc angles clockwise from 12 o'clock, so this arc matches the ticks placed
        // with onCircle.
        scaleArc.addCentredArc(pivot.x, pivot.y, arcRadius, arcRadius, 0.0f, first, last, true);
        g.setColour(faceInk);
        g.strokePath(scaleArc, juce::PathStrokeType(0.8f));

        // The red band is drawn only when it starts before the last mark. For the output meter,
        // whose marks run from −30° to +30°, the value 20 colours the band from the −10 dB mark to
        // 0 dB. A value of 1000 draws no band.
        if (redFromDegrees < marks.back().degrees)
        {
            juce::Path red;
            // The red band sits 1.6 pixels outside the scale line and is thicker, so the line
            // stays visible next to it.
            red.addCentredArc(pivot.x, pivot.y, arcRadius + 1.6f, arcRadius + 1.6f, 0.0f,
                              juce::degreesToRadians(redFromDegrees), last, true);
            g.setColour(redZone);
            g.strokePath(red, juce::PathStrokeType(2.6f));
        }

        const auto font = typefaces.regularAt(7.5f);
        for (size_t i = 0; i < marks.size(); ++i)
        {
            const auto angle = juce::degreesToRadians(marks[i].degrees);
            // Every mark at or beyond redFromDegrees has its tick and label drawn in red.
            const bool red = marks[i].degrees >= redFromDegrees;
            g.setColour(red ? redZone : faceInk);
            g.drawLine(
                juce::Line<float>(onCircle(pivot, arcRadius - 3.0f, angle), onCircle(pivot, arcRadius + 3.5f, angle)),
                0.9f);
            // Half steps between the numbered ticks.
            if (i + 1 < marks.size())
            {
                // The half step sits at the mean angle of two neighbouring marks. It is shorter
                // and thinner and always uses the face ink.
                const auto half = juce::degreesToRadians((marks[i].degrees + marks[i + 1].degrees) * 0.5f);
                g.setColour(faceInk);
                g.drawLine(juce::Line<float>(onCircle(pivot, arcRadius, half), onCircle(pivot, arcRadius + 2.5f, half)),
                           0.6f);
            }
            g.setFont(font);
            g.setColour(red ? redZone : faceInk);
            // Labels sit 9 pixels outside the arc, in a 20 × 8 box centred on that point.
            const auto at = onCircle(pivot, arcRadius + 9.0f, angle);
            g.drawText(marks[i].label, juce::Rectangle<float>(20.0f, 8.0f).withCentre(at), juce::Justification::centred,
                       false);
        }

        // The glass's shadow along the top edge of the window.
        g.setGradientFill(juce::ColourGradient(juce::Colours::black.withAlpha(0.25f), face.getTopLeft(),
                                               juce::Colours::transparentBlack,
                                               face.getTopLeft().translated(0.0f, 6.0f), false));
        // Fills the whole face, but the gradient is transparent below its first 6 pixels, so only
        // the top edge darkens.
        g.fillRoundedRectangle(face, 3.0f);
    }

    void separator(float x, float top, float bottom)
    {
        g.setColour(juce::Colours::black.withAlpha(0.3f));
        g.drawLine(x, top, x, bottom, 0.7f);
        g.setColour(juce::Colours::white.withAlpha(0.45f));
        g.drawLine(x + 0.7f, top, x + 0.7f, bottom, 0.7f);
    }

    enum class Shape
    {
        highPass,
        lowShelf,
        bell,
        highShelf,
        lowPass
    };

    /** A small curve of the filter's shape, 16 x 8, with its top left corner at the point. */
    void shape(Shape kind, juce::Point<float> topLeft)
    {
        // Each path fits a 16 × 8 box with y growing downward, so 1.5 is near the top and 8 is the
        // bottom. For example, the high pass rises from the bottom left to a flat top.
        juce::Path p;
        switch (kind)
        {
        case Shape::highPass:
            p.startNewSubPath(0.0f, 8.0f);
            p.quadraticTo(3.0f, 1.5f, 7.0f, 1.5f);
            p.lineTo(16.0f, 1.5f);
            break;
        case Shape::lowPass:
            p.startNewSubPath(0.0f, 1.5f);
            p.lineTo(9.0f, 1.5f);
            p.quadraticTo(13.0f, 1.5f, 16.0f, 8.0f);
            break;
        case Shape::lowShelf:
            p.startNewSubPath(0.0f, 1.5f);
            p.lineTo(4.0f, 1.5f);
            p.cubicTo(8.0f, 1.5f, 8.0f, 6.5f, 12.0f, 6.5f);
            p.lineTo(16.0f, 6.5f);
            break;
        case Shape::highShelf:
            p.startNewSubPath(0.0f, 6.5f);
            p.lineTo(4.0f, 6.5f);
            p.cubicTo(8.0f, 6.5f, 8.0f, 1.5f, 12.0f, 1.5f);
            p.lineTo(16.0f, 1.5f);
            break;
        case Shape::bell:
            p.startNewSubPath(0.0f, 7.0f);
            p.lineTo(3.0f, 7.0f);
            p.cubicTo(6.5f, 7.0f, 6.0f, 1.0f, 8.0f, 1.0f);
            p.cubicTo(10.0f, 1.0f, 9.5f, 7.0f, 13.0f, 7.0f);
            p.lineTo(16.0f, 7.0f);
            break;
        }
        // The path stays at the origin and is placed with a transform. A light stroke half a pixel
        // lower goes under the ink, as in text.
        const auto at = juce::AffineTransform::translation(topLeft);
        g.setColour(engraveLight);
        g.strokePath(p, juce::PathStrokeType(1.1f), at.translated(0.0f, 0.5f));
        g.setColour(ink);
        g.strokePath(p, juce::PathStrokeType(1.1f), at);
    }

    /** A title with its filter shape to the right of it. */
    void titleWithShape(const juce::String& label, juce::Point<float> centre, Shape kind)
    {
        // The text, a 5-pixel gap and the 16-pixel shape are centred as one group. For example,
        // text 50 pixels wide gives a total of 71, with the text centred at centre.x − 10.5 and
        // the shape starting at centre.x + 19.5. The shape is raised by 4 so that its 8-pixel
        // height is centred on the line.
        const auto font = typefaces.boldAt(10.0f);
        const auto textWidth = font.getStringWidthFloat(label);
        const auto total = textWidth + 5.0f + 16.0f;
        const auto left = centre.x - total * 0.5f;
        text(label, {left + textWidth * 0.5f, centre.y}, font);
        shape(kind, {left + textWidth + 5.0f, centre.y - 4.0f});
    }

private:
    // Draws a shadow disc one pixel wider, offset down and right, then a disc lit from the top
    // left, then a slot at 35° through the centre. The slot's far end uses a negative radius.
    void screw(juce::Point<float> centre)
    {
        const auto r = 3.6f;
        g.setColour(juce::Colours::black.withAlpha(0.35f));
        g.fillEllipse(
            juce::Rectangle<float>(2.0f * r + 1.0f, 2.0f * r + 1.0f).withCentre(centre.translated(0.3f, 0.5f)));
        g.setGradientFill(juce::ColourGradient(juce::Colour(0xffeeeeee), centre.translated(-r, -r),
                                               juce::Colour(0xff7a7a7a), centre.translated(r, r), false));
        g.fillEllipse(juce::Rectangle<float>(2.0f * r, 2.0f * r).withCentre(centre));
        g.setColour(juce::Colour(0xff3a3a3a));
        const auto slot = juce::degreesToRadians(35.0f);
        g.drawLine(juce::Line<float>(onCircle(centre, r * 0.8f, slot), onCircle(centre, -r * 0.8f, slot)), 0.9f);
    }

    // Draws into the image given to the constructor.
    juce::Graphics g;
    const Typefaces& typefaces;
    const ParameterRanges& ranges;
};

// Returns marks from `from` to `to` inclusive in equal steps. The count is rounded, so float error
// cannot drop the last mark. For example, (−16, 16, 4, true) gives 9 marks labelled −16 … −4, 0,
// +4 … +16. Labels show the value rounded to a whole number, and zero never gets a sign.
std::vector<PanelPainter::Mark> steps(float from, float to, float step, bool signedLabels)
{
    std::vector<PanelPainter::Mark> marks;
    const auto count = juce::roundToInt((to - from) / step);
    for (int i = 0; i <= count; ++i)
    {
        const auto value = from + step * static_cast<float>(i);
        const auto whole = juce::roundToInt(value);
        juce::String label(std::abs(whole));
        if (whole < 0)
            label = juce::String::fromUTF8("\xe2\x88\x92") + label; // a real minus sign
        else if (whole > 0 && signedLabels)
            label = "+" + label;
        marks.push_back({value, label});
    }
    return marks;
}

// Places mark db at degreesAtTop + degreesPerDb × (db − toDb), so toDb lands at degreesAtTop. For
// example, (−20, 0, 5, 3, 30) puts −20 at −30°, −5 at 15° and 0 at 30°. If the span is not a whole
// number of steps, the last mark stops short of toDb.
std::vector<PanelPainter::MeterMark> meterMarks(int fromDb, int toDb, int stepDb, float degreesPerDb,
                                                float degreesAtTop)
{
    std::vector<PanelPainter::MeterMark> marks;
    for (int db = fromDb; db <= toDb; db += stepDb)
    {
        juce::String label(std::abs(db));
        if (db < 0)
            label = juce::String::fromUTF8("\xe2\x88\x92") + label;
        marks.push_back({degreesAtTop + degreesPerDb * static_cast<float>(db - toDb), label});
    }
    return marks;
}

float columnCentre(const layout::KnobPlacement& knob) { return knob.centreX(); }
} // namespace

// Creates a picture of the panel size times the scale with grain seed 2. Later calls draw over
// earlier ones, so the frame and separators go under the titles and scales.
juce::Image renderEqualiserBackground(const Typefaces& typefaces, const ParameterRanges& ranges)
{
    using namespace layout::equaliser;
    using Shape = PanelPainter::Shape;
    auto image =
        brushedMetal(layout::panelWidth * layout::backgroundScale, layout::panelHeight * layout::backgroundScale, 2);
    PanelPainter panel(image, typefaces, ranges);
    panel.frame();
    // The rectangle is x, y, width, height in panel pixels.
    panel.numeral("2", {16.0f, 16.0f, 86.0f, 96.0f});

    // Grooves between the columns, running from y 22 to 262.
    for (const auto x : {120.0f, 246.0f, 371.0f, 496.0f, 617.0f})
        panel.separator(x, 22.0f, 262.0f);

    // The high-pass and low-pass titles sit on a lower row (y 132), and the band titles sit at the
    // top (y 14).
    panel.titleWithShape("HIGH PASS", {columnCentre(hiPassFreq), 132.0f}, Shape::highPass);
    panel.titleWithShape("LOW SHELF", {columnCentre(lowShelfGain), 14.0f}, Shape::lowShelf);
    panel.titleWithShape("LOW MID", {columnCentre(lowMidGain), 14.0f}, Shape::bell);
    panel.titleWithShape("HIGH MID", {columnCentre(hiMidGain), 14.0f}, Shape::bell);
    panel.titleWithShape("HIGH SHELF", {columnCentre(hiShelfGain), 14.0f}, Shape::highShelf);
    panel.titleWithShape("LOW PASS", {columnCentre(lowPassFreq), 132.0f}, Shape::lowPass);
    // The title is centred over the needle's pivot, 27 pixels above the meter's box.
    panel.title("OUTPUT", {outputMeter.pivotX(), static_cast<float>(outputMeter.y) - 27.0f});
    panel.title("GAIN", {columnCentre(gain), 162.0f});

    // Mark values are in the parameter's units, and their labels are free text. Only the value,
    // through proportionOf, sets the angle.
    panel.knobScale(hiPassFreq, {{20.0f, "Off"}, {36.0f, "36"}, {105.0f, "105"}, {330.0f, "330"}});
    // All four band gains share −16..+16 dB in 4 dB steps, which is 9 marks each.
    for (const auto* knob : {&lowShelfGain, &lowMidGain, &hiMidGain, &hiShelfGain})
        panel.knobScale(*knob, steps(-16.0f, 16.0f, 4.0f, true));
    panel.knobScale(lowShelfFreq, {{33.0f, "33"}, {66.0f, "66"}, {130.0f, "130"}, {270.0f, "270"}});
    panel.knobScale(
        lowMidFreq,
        {{40.0f, "40"}, {80.0f, "80"}, {150.0f, "150"}, {300.0f, "300"}, {600.0f, "600"}, {1200.0f, "1.2k"}});
    panel.knobScale(
        hiMidFreq,
        {{600.0f, "600"}, {1200.0f, "1.2k"}, {2500.0f, "2.5k"}, {5000.0f, "5k"}, {10000.0f, "10k"}, {18000.0f, "18k"}});
    panel.knobScale(hiShelfFreq, {{3300.0f, "3.3k"}, {5000.0f, "5k"}, {10000.0f, "10k"}, {15000.0f, "15k"}});
    panel.knobScale(lowPassFreq, {{3900.0f, "3.9k"}, {8200.0f, "8.2k"}, {16000.0f, "16k"}, {22000.0f, "Off"}});
    panel.knobScale(gain, steps(-18.0f, 18.0f, 6.0f, true));

    // The Q knobs carry no numbers: a tick at either end of their travel and the letter.
    for (const auto* knob : {&lowMidQ, &hiMidQ})
    {
        panel.knobScale(*knob, {{0.667f, {}}, {2.333f, {}}, {4.0f, {}}});
        // The letter sits 27 pixels left of the knob's centre, level with it.
        panel.smallTitle("Q", {knob->centreX() - 27.0f, knob->centreY()});
    }

    // Level: -60..0 dB over -30..+30 degrees, one degree per dB.
    panel.meterFace(outputMeter, meterMarks(-60, 0, 10, 1.0f, 30.0f), 20.0f);
    // The image is returned by value, and the painter's Graphics has been destroyed by this point.
    return image;
}

// Built the same way as the equaliser, with grain seed 3 and three column grooves.
juce::Image renderCompressorBackground(const Typefaces& typefaces, const ParameterRanges& ranges)
{
    using namespace layout::compressor;
    auto image =
        brushedMetal(layout::panelWidth * layout::backgroundScale, layout::panelHeight * layout::backgroundScale, 3);
    PanelPainter panel(image, typefaces, ranges);
    panel.frame();
    panel.numeral("3", {16.0f, 16.0f, 86.0f, 96.0f});

    for (const auto x : {120.0f, 366.0f, 735.0f})
        panel.separator(x, 22.0f, 262.0f);

    panel.title("INPUT", {inputGain.centreX(), 136.0f});
    // The input gain uses −18..+18 in 6 dB steps with signed labels, which is 7 marks.
    panel.knobScale(inputGain, steps(-18.0f, 18.0f, 6.0f, true));

    panel.title("RATIO", {ratio.centreX(), 16.0f});
    panel.knobScale(ratio, {{1.5f, "1.5:1"},
                            {2.0f, "2:1"},
                            {3.0f, "3:1"},
                            {5.0f, "5:1"},
                            {10.0f, "10:1"},
                            {50.0f, juce::String::fromUTF8("\xe2\x88\x9e:1")}});

    panel.title("THRESHOLD", {threshold.centreX(), 16.0f});
    // This gives 5 marks from −50 to −10. With signedLabels false, only the plus sign is left off,
    // and negative values still get a minus sign.
    panel.knobScale(threshold, steps(-50.0f, -10.0f, 10.0f, false));

    panel.title("ATTACK", {attack.centreX(), 136.0f});
    // Attack is marked at quarters from 0 to 1, with labels only at the two ends.
    panel.knobScale(attack, {{0.0f, "FAST"}, {0.25f, {}}, {0.5f, {}}, {0.75f, {}}, {1.0f, "SLOW"}});

    panel.title("RELEASE", {release.centreX(), 136.0f});
    panel.knobScale(release, {{0.1f, "0.1"}, {1.0f, "1"}, {2.0f, "2"}, {3.0f, "3"}, {4.0f, "4"}});

    // The two label lines sit 15 and 6.5 pixels above the button, centred on its width.
    const auto buttonCentreX = static_cast<float>(autoReleaseButton.x) + autoReleaseButton.width * 0.5f;
    panel.smallTitle("AUTO", {buttonCentreX, static_cast<float>(autoReleaseButton.y) - 15.0f});
    panel.smallTitle("RELEASE", {buttonCentreX, static_cast<float>(autoReleaseButton.y) - 6.5f});

    // Level: -60..0 dB over -30..+30 degrees; the input/output switch below it.
    panel.meterFace(levelMeter, meterMarks(-60, 0, 10, 1.0f, 30.0f), 20.0f);
    // The two labels are placed level with the switch's middle, to its left and right.
    const auto switchCentreY = static_cast<float>(ioMeteringSwitch.y) + ioMeteringSwitch.height * 0.5f;
    panel.smallTitle("INPUT", {static_cast<float>(ioMeteringSwitch.x) - 17.0f, switchCentreY});
    panel.smallTitle("OUTPUT",
                     {static_cast<float>(ioMeteringSwitch.x + ioMeteringSwitch.width) + 20.0f, switchCentreY});

    // Gain reduction: 0 dB at +30 degrees, three degrees to the left per dB, to -20 dB at -30.
    panel.title("GAIN REDUCTION", {gainReductionMeter.pivotX(), 92.0f});
    // 1000 is beyond the last mark (30°), so this meter gets no red band and no red marks.
    panel.meterFace(gainReductionMeter, meterMarks(-20, 0, 5, 3.0f, 30.0f), 1000.0f);

    panel.title("MAKE UP GAIN", {makeUpGain.centreX(), 16.0f});
    // Marks at 0, 10, 20, 30 and 40 with no plus signs.
    panel.knobScale(makeUpGain, steps(0.0f, 40.0f, 10.0f, false));

    panel.title("DRY/WET", {blend.centreX(), 138.0f});
    // Marks at quarters of 0..100, with numbers only at 0, 50 and 100.
    panel.knobScale(blend, {{0.0f, "0"}, {25.0f, {}}, {50.0f, "50"}, {75.0f, {}}, {100.0f, "100"}});
    return image;
}

} // namespace artwork
