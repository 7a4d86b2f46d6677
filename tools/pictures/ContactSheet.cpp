// The artwork as embedded: the contact sheet and the panels with their controls drawn over them.

#include "tools/pictures/Pictures.h"

#include "tests/editor/ArtworkTestSupport.h"

#include "editor/LookAndFeel.h"

#include <Vesk2BinaryData.h>
#include <Vesk3BinaryData.h>
#include <VeskPluginSuiteBinaryData.h>

namespace pictures
{
namespace
{
using namespace artworkTest;
namespace suite = veskPluginSuite::binaryData;

// Parses the embedded bytes as XML and builds a drawable from it; a parse failure yields nullptr,
// and every caller treats nullptr as a reason to give up on the whole sheet.
std::unique_ptr<juce::Drawable> svg(const char* data, int size)
{
    const auto xml = juce::parseXML(juce::String::createStringFromData(data, size));
    return xml != nullptr ? juce::Drawable::createFromSVG(*xml) : nullptr;
}

/** A needle as the meter draws it: from 47 px below the box to the circle through its top middle. */
void drawNeedle(juce::Graphics& g, const layout::MeterPlacement& meter, float value, juce::Colour colour)
{
    // Restores the clip region and colour on return, so drawing after a needle is not confined to
    // that meter's box.
    const juce::Graphics::ScopedSaveState state(g);
    g.reduceClipRegion(meter.x, meter.y, meter.width, meter.height);
    // Maps value 0..1 linearly onto -maximumAngle..+maximumAngle: 0 gives the left limit, 0.5
    // gives 0 (upright) and 1 the right limit.
    const auto angle = 2.0f * meter.maximumAngle * value - meter.maximumAngle;
    const juce::Point<float> pivot{meter.pivotX(), meter.pivotY()};
    const auto r = meter.needleLength();
    g.setColour(colour);
    // With y growing downward, angle 0 points straight up from the pivot and a positive angle
    // leans the tip to the right.
    g.drawLine(juce::Line<float>(pivot, {pivot.x + r * std::sin(angle), pivot.y - r * std::cos(angle)}), 1.0f);
}

/** A panel as the editor shows it: background at half size, knobs stretched into their boxes,
    switches and needles, everything at one proportion of its travel. */
juce::Image panelWithControls(bool equaliser, float proportion, float zoom)
{
    // The background is drawn into the panel's layout-sized rectangle, so its own pixel size does
    // not decide where controls land.
    const auto background = equaliser
                                ? decode(vesk2::binaryData::background2x_png, vesk2::binaryData::background2x_pngSize)
                                : decode(vesk3::binaryData::background2x_png, vesk3::binaryData::background2x_pngSize);
    const juce::Image strips[] = {decode(suite::sliderspritessmall_png, suite::sliderspritessmall_pngSize),
                                  decode(suite::sliderspritesmedium_png, suite::sliderspritesmedium_pngSize),
                                  decode(suite::sliderspriteslarge_png, suite::sliderspriteslarge_pngSize)};
    // The image is the layout size times zoom, rounded; zoom 2 doubles both dimensions.
    juce::Image panel(juce::Image::RGB, juce::roundToInt(layout::panelWidth * zoom),
                      juce::roundToInt(layout::panelHeight * zoom), true, juce::SoftwareImageType{});
    juce::Graphics g(panel);
    // The scale is set before anything is drawn so every placement below can use layout units at
    // any zoom.
    g.addTransform(juce::AffineTransform::scale(zoom));
    g.drawImage(background, juce::Rectangle<float>(0.0f, 0.0f, layout::panelWidth, layout::panelHeight));

    const auto drawKnob = [&](const layout::KnobPlacement& knob)
    {
        // Indexes by the size enum's value, so the strips array must stay ordered small, medium,
        // large to match it.
        const auto& strip = strips[static_cast<int>(knob.size)];
        // Each strip holds 61 frames; frameForProportion chooses the one for this knob at the
        // shared proportion.
        const auto frame = strip.getClippedImage(frameOf(strip, 61, frameForProportion(knob, proportion)));
        g.drawImage(frame, juce::Rectangle<int>(knob.x, knob.y, knob.side(), knob.side()).toFloat(),
                    juce::RectanglePlacement::stretchToFit);
    };
    const auto drawSwitch = [&](const layout::SwitchPlacement& place, const char* data, int size)
    {
        const auto frames = decode(data, size);
        // Switches have two frames: proportions below 0.75 show frame 0, so the min and mid
        // pictures show one state and only max shows the other.
        const auto frame = frames.getClippedImage(frameOf(frames, 2, proportion < 0.75f ? 0 : 1));
        g.drawImage(frame, juce::Rectangle<int>(place.x, place.y, place.width, place.height).toFloat(),
                    juce::RectanglePlacement::stretchToFit);
    };

    if (equaliser)
    {
        for (const auto& knob : layout::equaliser::knobs)
            drawKnob(knob);
        // The equaliser panel has just this one meter, whose needle follows the same proportion as
        // the knobs.
        drawNeedle(g, layout::equaliser::outputMeter, proportion, juce::Colours::black);
    }
    else
    {
        namespace comp = layout::compressor;
        for (const auto& knob : comp::knobs)
            drawKnob(knob);
        drawSwitch(comp::autoReleaseButton, suite::togglebuttonsprites_png, suite::togglebuttonsprites_pngSize);
        drawSwitch(comp::ioMeteringSwitch, suite::toggleswitchsprites_png, suite::toggleswitchsprites_pngSize);
        drawNeedle(g, comp::levelMeter, proportion, juce::Colours::black);
        drawNeedle(g, comp::gainReductionMeter, proportion, juce::Colours::black);
        // The threshold marker reuses the needle drawing, told apart only by its red colour.
        drawNeedle(g, comp::thresholdMarker, proportion, juce::Colour(0xffbf0b09));
    }
    return panel;
}

} // namespace

std::vector<Named> drawPanels()
{
    std::vector<Named> panels;
    // Three proportions times two panels at zoom 2 give six pictures, equaliser before compressor
    // for each.
    for (const auto& [name, proportion] : {std::pair<const char*, float>{"min", 0.0f}, {"mid", 0.5f}, {"max", 1.0f}})
    {
        panels.emplace_back(juce::String("panel-equaliser-") + name + ".png",
                            panelWithControls(true, proportion, 2.0f));
        panels.emplace_back(juce::String("panel-compressor-") + name + ".png",
                            panelWithControls(false, proportion, 2.0f));
    }
    // As large as the editor shows them.
    panels.emplace_back("panel-equaliser-editor-size.png", panelWithControls(true, 0.5f, 1.0f));
    // Two more at zoom 1 bring the list to eight; the caller appends the rest to this list.
    panels.emplace_back("panel-compressor-editor-size.png", panelWithControls(false, 0.5f, 1.0f));
    return panels;
}

juce::Image drawContactSheet()
{
    const auto equaliser = decode(vesk2::binaryData::background2x_png, vesk2::binaryData::background2x_pngSize);
    const auto compressor = decode(vesk3::binaryData::background2x_png, vesk3::binaryData::background2x_pngSize);
    // An invalid image tells the caller this picture could not be drawn.
    if (!equaliser.isValid() || !compressor.isValid())
        return {};

    constexpr int width = 1800, height = 1500;
    juce::Image sheet(juce::Image::RGB, width, height, true, juce::SoftwareImageType{});
    juce::Graphics g(sheet);
    g.fillAll(juce::Colour(0xff2a2a2c));

    // The two panels at editor size.
    g.drawImage(equaliser, juce::Rectangle<float>(10.0f, 10.0f, 888.0f, 284.0f));
    // Both panels are 888 wide: 10 to 898 and 902 to 1790, leaving a 10 px margin inside the 1800
    // px sheet.
    g.drawImage(compressor, juce::Rectangle<float>(902.0f, 10.0f, 888.0f, 284.0f));

    // Knob frames 0, 15, 30, 45 and 60 of each strip, at full size, on the metal.
    const juce::Image strips[] = {decode(suite::sliderspritessmall_png, suite::sliderspritessmall_pngSize),
                                  decode(suite::sliderspritesmedium_png, suite::sliderspritesmedium_pngSize),
                                  decode(suite::sliderspriteslarge_png, suite::sliderspriteslarge_pngSize)};
    // Fifteen cells in one row, five frames from each of three strips, each advanced by its frame
    // width plus 14.
    int x = 10;
    for (const auto& strip : strips)
        for (const int frame : {0, 15, 30, 45, 60})
        {
            const auto area = frameOf(strip, 61, frame);
            g.setColour(juce::Colour(0xffc4c4c6));
            // The backing extends 5 px on every side of the frame, so with the 14 px step
            // neighbouring backings are 4 px apart.
            g.fillRect(x - 5, 305, area.getWidth() + 10, area.getHeight() + 10);
            g.drawImageAt(strip.getClippedImage(area), x, 310);
            x += area.getWidth() + 14;
        }

    // Button and switch, both frames each.
    const auto button = decode(suite::togglebuttonsprites_png, suite::togglebuttonsprites_pngSize);
    const auto lever = decode(suite::toggleswitchsprites_png, suite::toggleswitchsprites_pngSize);
    g.setColour(juce::Colour(0xffc4c4c6));
    g.fillRect(1400, 305, 390, 265);
    g.drawImageAt(button, 1410, 315);
    g.drawImageAt(lever, 1480, 315);
    // Twice as large, to see the detail.
    g.drawImage(button.getClippedImage({0, 0, 64, 64}), juce::Rectangle<float>(1570.0f, 310.0f, 128.0f, 128.0f));
    g.drawImage(lever.getClippedImage({0, 62, 80, 62}), juce::Rectangle<float>(1570.0f, 440.0f, 160.0f, 124.0f));

    // Icons, black as stored and recoloured as the editor shows them, at a few sizes.
    const std::pair<const char*, int> icons[] = {{suite::checkboxchecked_svg, suite::checkboxchecked_svgSize},
                                                 {suite::checkboxunchecked_svg, suite::checkboxunchecked_svgSize},
                                                 {suite::cog_svg, suite::cog_svgSize},
                                                 {suite::cross_svg, suite::cross_svgSize}};
    g.setColour(juce::Colours::white);
    g.fillRect(10, 440, 420, 150);
    x = 20;
    // Columns are 100 px apart, so four 64 px icons starting at x 20 end at 384, inside the white
    // strip ending at 430.
    for (const auto& [data, size] : icons)
    {
        auto icon = svg(data, size);
        // One icon that fails to load discards the whole sheet rather than leaving a gap.
        if (icon == nullptr)
            return {};
        icon->drawWithin(g, juce::Rectangle<float>(static_cast<float>(x), 450.0f, 64.0f, 64.0f),
                         juce::RectanglePlacement::centred, 1.0f);
        // replaceColour changes the drawable itself, so the black-as-stored copy must be drawn
        // before this line.
        icon->replaceColour(juce::Colours::black, juce::Colour(0xffd0d0d0));
        g.setColour(juce::Colour(0xff303030));
        g.fillRect(x, 520, 64, 64);
        // The 24 px icon sits 20 px in from each side of its 64 px dark square, which centres it.
        icon->drawWithin(g, juce::Rectangle<float>(static_cast<float>(x + 20), 540.0f, 24.0f, 24.0f),
                         juce::RectanglePlacement::centred, 1.0f);
        x += 100;
    }

    // The wordmark: large in black on white, and header-sized in the icon grey on the header.
    auto logo = svg(suite::vendrosillogo_svg, suite::vendrosillogo_svgSize);
    if (logo == nullptr)
        return {};
    g.setColour(juce::Colours::white);
    g.fillRect(450, 440, 940, 190);
    logo->drawWithin(g, juce::Rectangle<float>(460.0f, 450.0f, 920.0f, 170.0f), juce::RectanglePlacement::centred,
                     1.0f);
    // As with the icons, the black wordmark is drawn first because the recolouring is permanent.
    logo->replaceColour(juce::Colours::black, juce::Colour(0xffd0d0d0));
    g.setColour(juce::Colour(0xff202020));
    g.fillRect(1400, 580, 390, 60);
    // xLeft keeps the reduced wordmark against the left edge of its 140 by 24 box instead of
    // centring it.
    logo->drawWithin(g, juce::Rectangle<float>(1410.0f, 598.0f, 140.0f, 24.0f), juce::RectanglePlacement::xLeft, 1.0f);

    // One line in each scheme font, as a dialog shows it.
    const veskPluginSuite::LookAndFeel lookAndFeel;
    const auto& fonts = lookAndFeel.getFonts();
    // The samples point into fonts, which belong to lookAndFeel, so they are valid only while it
    // lives.
    const std::pair<const char*, const juce::Font*> samples[] = {
        {"0 large 20 pt", &fonts.largeFont},          {"1 body 14 pt", &fonts.bodyFont},
        {"2 caption 12 pt", &fonts.captionFont},      {"3 plain bold, default height", &fonts.plainBoldFont},
        {"4 link 12 pt underlined", &fonts.linkFont}, {"5 title 17 pt", &fonts.titleFont},
    };
    g.setColour(lookAndFeel.getColours().dialogBackground);
    g.fillRect(10, 650, 900, 300);
    // Rows are 40 high on a 45 px step: the sixth starts at 890 and ends at 930, inside the
    // background that ends at 950.
    int y = 665;
    for (const auto& [label, font] : samples)
    {
        g.setFont(*font);
        g.setColour(lookAndFeel.getColours().labelText);
        // fromUTF8 makes the escaped bytes read as UTF-8 text rather than as separate characters.
        g.drawText(juce::String(label) +
                       juce::String::fromUTF8(": Help us improve the Vesk Plug-In Suite \xe2\x88\x92 18 dB"),
                   juce::Rectangle<int>(24, y, 880, 40), juce::Justification::centredLeft, false);
        y += 45;
    }

    // Close-ups: the large knob at frames 0 and 30, three times as large, on the metal.
    g.setColour(juce::Colour(0xffc4c4c6));
    g.fillRect(930, 650, 860, 300);
    x = 950;
    for (const int frame : {0, 30})
    {
        // Index 2 is the large strip given the array's small, medium, large order.
        const auto& large = strips[2];
        // Each close-up area is 306 by 309 less 4 px on every side, 298 by 301, placed at x 950
        // and then 1270.
        g.drawImage(large.getClippedImage(frameOf(large, 61, frame)),
                    juce::Rectangle<float>(static_cast<float>(x), 650.0f, 306.0f, 309.0f).reduced(4.0f));
        x += 320;
    }

    // The panels once more, at picture size, with the knobs in the middle of their travel.
    g.drawImageAt(panelWithControls(true, 0.5f, 1.0f), 10, 960);
    g.drawImageAt(panelWithControls(false, 0.5f, 1.0f), 902, 960);

    return sheet;
}

} // namespace pictures
