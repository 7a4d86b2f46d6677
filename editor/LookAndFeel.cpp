#include "editor/LookAndFeel.h"

#include "editor/VendrosilLookAndFeel.h"

namespace veskPluginSuite
{

LookAndFeel::ColourScheme getVeskColourScheme()
{
    using namespace colourPalette;
    return {
        neutral15,                            // primaryText
        neutral03,                            // primaryBackground
        neutral01,                            // primaryBackgroundHighlighted
        neutral11,                            // secondaryBorder
        neutral01,                            // secondaryText
        neutral13,                            // secondaryBackground
        neutral12,                            // secondaryBackgroundHighlighted
        neutral14,                            // dialogBackground
        neutral12,                            // dialogBorder
        neutral15,                            // dialogHeader
        neutral15,                            // spareDark
        neutral12,                            // spareMid
        red400,                               // spareAccent
        neutral04,                            // iconNormal
        juce::Colours::transparentBlack,      // iconButtonBackground
        neutral01,                            // iconHighlighted
        neutral01.withAlpha(0.13f),           // iconButtonBackgroundHighlighted
        juce::Colours::black.withAlpha(0.5f), // overlayFill
        neutral03,                            // labelText
    };
}

LookAndFeel::FontScheme getVeskFontScheme()
{
    LookAndFeel::FontScheme scheme;
    scheme.largeFont = LookAndFeel::regularFont().withPointHeight(20.0f);
    scheme.bodyFont = LookAndFeel::regularFont().withPointHeight(14.0f);
    scheme.captionFont = LookAndFeel::regularFont().withPointHeight(12.0f);
    scheme.plainBoldFont = LookAndFeel::boldFont();
    scheme.titleFont = LookAndFeel::boldFont().withPointHeight(17.0f);
    // Changing the style flags through juce::Font::withStyle would drop the embedded typeface
    // and make JUCE look the family up among the system's fonts, where it is not; setting only
    // the underline keeps the caption font's typeface.
    scheme.linkFont = scheme.captionFont;
    scheme.linkFont.setUnderline(true);
    return scheme;
}

LookAndFeel::LookAndFeel() : colours(getVeskColourScheme()), fonts(getVeskFontScheme())
{
    setColour(vendrosil::LookAndFeel::iconColourId, colours.iconNormal);
}

LookAndFeel::~LookAndFeel() = default;

void LookAndFeel::fillTextEditorBackground(juce::Graphics&, int, int, juce::TextEditor&) {}

void LookAndFeel::drawTextEditorOutline(juce::Graphics&, int, int, juce::TextEditor&) {}

} // namespace veskPluginSuite
