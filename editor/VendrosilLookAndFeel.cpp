/*
 * Keeps a table of fonts by id, plus colour ids of its own, on top of JUCE's LookAndFeel_V4. The
 * constructor fills the table from a fixed family of defaults, each built once by a function-local
 * static and handed out as a copy with companion 0. It also seeds the colour ids, four of them
 * copied from the base scheme's label and slider colours.
 */
#include "editor/VendrosilLookAndFeel.h"

namespace vendrosil
{
namespace
{
juce::Font makeDefaultFont(float pointHeight, bool bold)
{
    auto font = juce::Font().withPointHeight(pointHeight);
    // Non-bold fonts keep juce::Font's default style.
    return bold ? font.withStyle(juce::Font::bold) : font;
}
} // namespace

// Function-local statics: built on the first call, once, even when first calls race.
Font getDefaultH1Font()
{
    static const juce::Font font = makeDefaultFont(57.0f, true);
    return {font, 0};
}

Font getDefaultH2Font()
{
    static const juce::Font font = makeDefaultFont(48.0f, false);
    return {font, 0};
}

Font getDefaultH3Font()
{
    static const juce::Font font = makeDefaultFont(40.0f, true);
    return {font, 0};
}

Font getDefaultH4Font()
{
    static const juce::Font font = makeDefaultFont(33.0f, false);
    return {font, 0};
}

Font getDefaultH5Font()
{
    static const juce::Font font = makeDefaultFont(28.0f, true);
    return {font, 0};
}

Font getDefaultSubheading1Font()
{
    static const juce::Font font = makeDefaultFont(23.0f, true);
    return {font, 0};
}

Font getDefaultSubheading2Font()
{
    static const juce::Font font = makeDefaultFont(19.0f, true);
    return {font, 0};
}

Font getDefaultSubheading3Font()
{
    static const juce::Font font = makeDefaultFont(14.0f, true);
    return {font, 0};
}

Font getDefaultBodyFont()
{
    static const juce::Font font = makeDefaultFont(16.0f, false);
    return {font, 0};
}

LookAndFeel::LookAndFeel()
{
    // The table rehashes once the average bucket holds more than one font.
    fonts.max_load_factor(1.0f);
    assignDefaultFonts();
    assignDefaultColours();
}

LookAndFeel::~LookAndFeel() = default;

void LookAndFeel::assignDefaultFonts()
{
    setFont(h1FontId, getDefaultH1Font());
    setFont(h2FontId, getDefaultH2Font());
    setFont(h3FontId, getDefaultH3Font());
    setFont(h4FontId, getDefaultH4Font());
    setFont(h5FontId, getDefaultH5Font());
    setFont(subheading1FontId, getDefaultSubheading1Font());
    setFont(subheading2FontId, getDefaultSubheading2Font());
    setFont(subheading3FontId, getDefaultSubheading3Font());
    setFont(bodyFontId, getDefaultBodyFont());
}

void LookAndFeel::assignDefaultColours()
{
    // findColour reads what the base class constructor has already set, so these are copies taken
    // at construction; a later change to the base colour scheme does not reach them.
    setColour(textColourId, findColour(juce::Label::textColourId));
    setColour(backgroundColourId, findColour(juce::Slider::backgroundColourId));
    setColour(trackColourId, findColour(juce::Slider::trackColourId));
    setColour(thumbColourId, findColour(juce::Slider::thumbColourId));
    setColour(lightColourId, juce::Colours::white);
    setColour(darkColourId, juce::Colours::black);
    setColour(iconColourId, juce::Colours::black);
    setColour(iconDisabledColourId, juce::Colours::black.withAlpha(0.5f));
}

// insert_or_assign means a duplicate id overwrites the earlier font rather than being ignored.
void LookAndFeel::setFont(int id, const Font& font) { fonts.insert_or_assign(id, font); }

Font LookAndFeel::findFont(int id) const
{
    if (const auto found = fonts.find(id); found != fonts.end())
        return found->second;
    // An unknown id never fails; the caller gets a usable default font.
    return {juce::Font(), 0};
}

} // namespace vendrosil
