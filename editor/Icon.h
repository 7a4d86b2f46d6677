#pragma once

#include "editor/DimmableComponent.h"

namespace vendrosil
{

/** An SVG picture drawn in one colour: its black parts take the colour found under the maker's
    icon colour id (searched on the icon, its parents, then the look-and-feel); other colours
    stay. It takes no mouse clicks, so they reach the control that owns it. */
class Icon : public DimmableComponent
{
public:
    /** Parses the SVG text once; data that does not parse leaves an icon that draws nothing. */
    Icon(void const* svgData, int numBytes);

    juce::XmlElement const* getSvg() const { return svg.get(); }

    void paint(juce::Graphics& g) override;

private:
    std::unique_ptr<juce::XmlElement> svg;
    juce::RectanglePlacement placement{juce::RectanglePlacement::centred | juce::RectanglePlacement::doNotResize};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Icon)
};

} // namespace vendrosil
