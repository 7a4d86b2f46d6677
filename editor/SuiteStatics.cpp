// The suite's shared statics, all in this one translation unit so that their order of
// construction at module load is fixed: the button padding, the knob strips' angle range, then
// the palette. They are destroyed in reverse order at unload.
//
// This library is linked ahead of JUCE, so these run before JUCE's own statics are constructed:
// nothing here may reach them. The typefaces do (on Linux JUCE parses the font configuration
// XML the first time a typeface is made), so they are built on first use, at the end. So are the
// knob strips: decoding all three at load would add tens of milliseconds to every load of the
// module, a host's plug-in scan included, for pictures only an open editor needs.

#include "editor/Constants.h"
#include "editor/LookAndFeel.h"
#include "editor/Slider.h"

#include <VeskPluginSuiteBinaryData.h>

namespace veskPluginSuite
{

const juce::BorderSize<float> constants::largeButtonPadding{8.0f, 16.0f, 8.0f, 16.0f};

namespace
{
vendrosil::SpriteSheet knobStrip(const char* data, int size)
{
    constexpr int framesPerStrip = 61;
    return {juce::ImageFileFormat::loadFrom(data, static_cast<size_t>(size)), 1, framesPerStrip};
}
} // namespace

// Each strip is decoded once, on first use, and shared by every knob of every editor.
const vendrosil::SpriteSheet& Slider::smallSprites()
{
    static const auto strip = knobStrip(binaryData::sliderspritessmall_png, binaryData::sliderspritessmall_pngSize);
    return strip;
}

const vendrosil::SpriteSheet& Slider::mediumSprites()
{
    static const auto strip = knobStrip(binaryData::sliderspritesmedium_png, binaryData::sliderspritesmedium_pngSize);
    return strip;
}

const vendrosil::SpriteSheet& Slider::largeSprites()
{
    static const auto strip = knobStrip(binaryData::sliderspriteslarge_png, binaryData::sliderspriteslarge_pngSize);
    return strip;
}

// -150 to +150 degrees.
const juce::NormalisableRange<float> Slider::spritesAngleRangeRadians{-2.6179938f, 2.6179938f};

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
