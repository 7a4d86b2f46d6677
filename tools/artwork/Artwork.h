#pragma once

// The suite's artwork, drawn by program: knob strips, switch frames, the two panel backgrounds,
// the icons and the wordmark. Everything is drawn with JUCE's software renderer, so the same
// sources and fonts give the same pictures on every build.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_graphics/juce_graphics.h>

#include "editor/PanelLayout.h"

#include <map>
#include <memory>
#include <vector>

namespace artwork
{

struct Typefaces
{
    juce::Typeface::Ptr regular;
    juce::Typeface::Ptr bold;

    juce::Font regularAt(float height) const { return juce::Font(regular).withHeight(height); }
    juce::Font boldAt(float height) const { return juce::Font(bold).withHeight(height); }
};

//==============================================================================
// Knobs and switches

/** One column of frames; frame i shows the pointer at -150 + 5 i degrees. */
juce::Image renderKnobStrip(int width, int height, int frames);

/** Two frames stacked: an unlit and a lit round push button. */
juce::Image renderToggleButton(int width, int height);

/** Two frames stacked: a round lever switch thrown left (off) and right (on). */
juce::Image renderToggleSwitch(int width, int height);

/** Top edge and height of frame i, as the sprite cutter rounds them. */
juce::Rectangle<float> frameBounds(int width, int height, int frames, int index);

//==============================================================================
// Panels

/** The plug-ins' parameters by ID, for the ranges their knob scales are drawn with. */
class ParameterRanges
{
public:
    ParameterRanges();

    /** The knob position (0..1) of a parameter value, through the parameter's own range. */
    float proportionOf(std::string_view parameterId, float value) const;

private:
    std::map<juce::String, std::unique_ptr<juce::RangedAudioParameter>> parameters;
};

juce::Image renderEqualiserBackground(const Typefaces&, const ParameterRanges&);
juce::Image renderCompressorBackground(const Typefaces&, const ParameterRanges&);

//==============================================================================
// Icons and the wordmark (SVG text)

juce::String checkboxCheckedSvg();
juce::String checkboxUncheckedSvg();
juce::String cogSvg();
juce::String crossSvg();
juce::String logoSvg(const Typefaces&);

/** SVG path data of a JUCE path, absolute commands, two decimals. */
juce::String toSvgPathData(const juce::Path&);

} // namespace artwork
