#include "editor/Icon.h"

#include "editor/VendrosilLookAndFeel.h"

namespace vendrosil
{

Icon::Icon(void const* svgData, int numBytes)
    : svg(juce::parseXML(juce::String::createStringFromData(svgData, numBytes)))
{
    setInterceptsMouseClicks(false, false);
}

void Icon::paint(juce::Graphics& g)
{
    if (svg == nullptr)
        return;

    const auto id = isEnabled() ? LookAndFeel::iconColourId : LookAndFeel::iconDisabledColourId;
    const auto colour = findColour(id, true);

    // Rebuilt at every paint: a drawable keeps its recolouring, the parsed text does not.
    const auto drawable = juce::Drawable::createFromSVG(*svg);
    if (drawable == nullptr)
        return;

    // The colour goes in opaque and its alpha is applied once, as the drawing's opacity.
    drawable->replaceColour(juce::Colours::black, colour.withAlpha(1.0f));
    drawable->drawWithin(g, getLocalBounds().toFloat(), placement, colour.getFloatAlpha());
}

} // namespace vendrosil
