#pragma once

#include <juce_graphics/juce_graphics.h>

#include "editor/PanelLayout.h"

#include <cmath>

namespace artworkTest
{
namespace layout = veskPluginSuite::panelLayout;

inline juce::Image decode(const char* data, int size)
{
    return juce::ImageFileFormat::loadFrom(data, static_cast<size_t>(size));
}

/** A frame of a one-column strip, cut as the sprite sheet cuts it. */
inline juce::Rectangle<int> frameOf(const juce::Image& strip, int frames, int index)
{
    const auto cell = static_cast<float>(strip.getHeight()) / static_cast<float>(frames);
    return {0, juce::roundToInt(static_cast<float>(index) * cell), strip.getWidth(), juce::roundToInt(cell)};
}

/** The strip frame a knob shows at a proportion of its travel, for the knob's arc. */
inline int frameForProportion(const layout::KnobPlacement& knob, float proportion)
{
    const auto arc = knob.arc();
    const auto angle = arc.start + (arc.end - arc.start) * proportion;
    const auto f = juce::jlimit(0.0f, 1.0f, (angle + 2.6179938f) / 5.2359877f);
    return juce::roundToInt(60.0f * f);
}

inline float luminance(juce::Colour c)
{
    return 0.299f * c.getFloatRed() + 0.587f * c.getFloatGreen() + 0.114f * c.getFloatBlue();
}

inline juce::Point<float> onCircle(juce::Point<float> centre, float radius, float radians)
{
    return {centre.x + radius * std::sin(radians), centre.y - radius * std::cos(radians)};
}
} // namespace artworkTest
