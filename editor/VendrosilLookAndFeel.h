#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <unordered_map>

namespace vendrosil
{

/** A font with a 32-bit companion value that travels with it (0 unless someone sets it). */
struct Font
{
    juce::Font font;
    std::uint32_t companion = 0;
};

/** The maker's general look-and-feel: a table of fonts by id and a few colour ids of its own. */
class LookAndFeel : public juce::LookAndFeel_V4
{
public:
    enum ColourIds
    {
        textColourId = 0x0C000000,
        backgroundColourId = 0x0C000001,
        trackColourId = 0x0C000002,
        thumbColourId = 0x0C000003,
        lightColourId = 0x0C000004,
        darkColourId = 0x0C000005,
        iconColourId = 0x0C000006,
        iconDisabledColourId = 0x0C000007
    };

    enum FontIds
    {
        h1FontId = 0x0F000000,
        h2FontId = 0x0F000001,
        h3FontId = 0x0F000002,
        h4FontId = 0x0F000003,
        h5FontId = 0x0F000004,
        subheading1FontId = 0x0F000005,
        subheading2FontId = 0x0F000006,
        subheading3FontId = 0x0F000007,
        bodyFontId = 0x0F000008
    };

    LookAndFeel();
    ~LookAndFeel() override;

    void assignDefaultFonts();
    void assignDefaultColours();

    /** Stores a copy under the id, replacing what was there. */
    void setFont(int id, const Font& font);

    /** The font under the id, or JUCE's default font with companion 0 when there is none. */
    Font findFont(int id) const;

    void setDisabledAlpha(float alpha) noexcept { disabledAlpha = alpha; }
    float getDisabledAlpha() const noexcept { return disabledAlpha; }

private:
    std::unordered_map<int, Font> fonts;
    float disabledAlpha = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LookAndFeel)
};

// The default font family: JUCE's default sans-serif at fixed point heights, each built once.
Font getDefaultH1Font();
Font getDefaultH2Font();
Font getDefaultH3Font();
Font getDefaultH4Font();
Font getDefaultH5Font();
Font getDefaultSubheading1Font();
Font getDefaultSubheading2Font();
Font getDefaultSubheading3Font();
Font getDefaultBodyFont();

} // namespace vendrosil
