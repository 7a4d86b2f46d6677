// The suite's shared statics, all in this one translation unit so that their order of
// construction at module load is fixed: the button padding, the knob strips and their angle
// range, then the palette. They are destroyed in reverse order at unload.
//
// This library is linked ahead of JUCE, so these run before JUCE's own statics are constructed:
// nothing here may reach them. The typefaces do (on Linux JUCE parses the font configuration
// XML the first time a typeface is made), so they are built on first use, at the end.

#include "editor/Constants.h"
#include "editor/LookAndFeel.h"

#include <VeskPluginSuiteBinaryData.h>

namespace veskPluginSuite
{

const juce::BorderSize<float> constants::largeButtonPadding{8.0f, 16.0f, 8.0f, 16.0f};

// ---- Knob statics: Slider::smallSprites, Slider::mediumSprites, Slider::largeSprites (each
// ---- decoded from its embedded strip, 1 column x 61 rows), then Slider::spritesAngleRangeRadians.
// ---- They belong here, between the padding and the palette.
// ---- Decoding the embedded PNGs at load time is safe: JUCE's PNG reader needs none of its statics.

const juce::Colour colourPalette::neutral01{0xFFFCFCFC};
const juce::Colour colourPalette::neutral03{0xFFDFDFDF};
const juce::Colour colourPalette::neutral04{0xFFD0D0D0};
const juce::Colour colourPalette::neutral06{0xFFB0B0B0};
const juce::Colour colourPalette::neutral08{0xFF909090};
const juce::Colour colourPalette::neutral10{0xFF707070};
const juce::Colour colourPalette::neutral11{0xFF606060};
const juce::Colour colourPalette::neutral12{0xFF505050};
const juce::Colour colourPalette::neutral13{0xFF404040};
const juce::Colour colourPalette::neutral14{0xFF303030};
const juce::Colour colourPalette::neutral15{0xFF202020};
const juce::Colour colourPalette::neutral16{0xFF101010};
const juce::Colour colourPalette::red400{0xFFE11727};

namespace
{
juce::Font embeddedFont(const char* data, int size)
{
    return juce::Font(juce::Typeface::createSystemTypefaceFor(data, static_cast<size_t>(size)));
}
} // namespace

const juce::Font& LookAndFeel::regularFont()
{
    static const juce::Font font =
        embeddedFont(binaryData::PlusJakartaSansRegular_ttf, binaryData::PlusJakartaSansRegular_ttfSize);
    return font;
}

const juce::Font& LookAndFeel::boldFont()
{
    static const juce::Font font =
        embeddedFont(binaryData::PlusJakartaSansSemiBold_ttf, binaryData::PlusJakartaSansSemiBold_ttfSize);
    return font;
}

} // namespace veskPluginSuite
