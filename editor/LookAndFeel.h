#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace veskPluginSuite
{

/** The suite's named colours. */
namespace colourPalette
{
extern const juce::Colour neutral01;
extern const juce::Colour neutral03;
extern const juce::Colour neutral04;
extern const juce::Colour neutral06;
extern const juce::Colour neutral08;
extern const juce::Colour neutral10;
extern const juce::Colour neutral11;
extern const juce::Colour neutral12;
extern const juce::Colour neutral13;
extern const juce::Colour neutral14;
extern const juce::Colour neutral15;
extern const juce::Colour neutral16;
extern const juce::Colour red400;
} // namespace colourPalette

/** The suite's look-and-feel: JUCE's V4 look plus the colour and font schemes the suite's widgets
    read by slot. Each editor owns one. */
class LookAndFeel : public juce::LookAndFeel_V4
{
public:
    struct ColourScheme
    {
        juce::Colour primaryText;                     // 0
        juce::Colour primaryBackground;               // 1
        juce::Colour primaryBackgroundHighlighted;    // 2
        juce::Colour secondaryBorder;                 // 3
        juce::Colour secondaryText;                   // 4
        juce::Colour secondaryBackground;             // 5
        juce::Colour secondaryBackgroundHighlighted;  // 6
        juce::Colour dialogBackground;                // 7
        juce::Colour dialogBorder;                    // 8
        juce::Colour dialogHeader;                    // 9
        juce::Colour spareDark;                       // 10
        juce::Colour spareMid;                        // 11
        juce::Colour spareAccent;                     // 12
        juce::Colour iconNormal;                      // 13
        juce::Colour iconButtonBackground;            // 14
        juce::Colour iconHighlighted;                 // 15
        juce::Colour iconButtonBackgroundHighlighted; // 16
        juce::Colour overlayFill;                     // 17
        juce::Colour labelText;                       // 18
    };

    struct FontScheme
    {
        juce::Font largeFont;     // 0
        juce::Font bodyFont;      // 1
        juce::Font captionFont;   // 2
        juce::Font plainBoldFont; // 3
        juce::Font linkFont;      // 4
        juce::Font titleFont;     // 5
    };

    /** The two embedded typefaces at JUCE's default height, shared by every editor of the module.
        Built on first use, not at module load: on Linux, making a typeface reads the system's
        font configuration through JUCE statics that need not exist yet while modules load. */
    static const juce::Font& regularFont();
    static const juce::Font& boldFont();

    LookAndFeel();
    ~LookAndFeel() override;

    const ColourScheme& getColours() const noexcept { return colours; }
    const FontScheme& getFonts() const noexcept { return fonts; }

    // Text editors sit on the suite's own backgrounds: no fill and no outline of their own.
    void fillTextEditorBackground(juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline(juce::Graphics&, int width, int height, juce::TextEditor&) override;

private:
    const ColourScheme colours;
    const FontScheme fonts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LookAndFeel)
};

LookAndFeel::ColourScheme getVeskColourScheme();

LookAndFeel::FontScheme getVeskFontScheme();

} // namespace veskPluginSuite
