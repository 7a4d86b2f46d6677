#pragma once

// Where the controls of both plug-in panels sit, in panel pixels on the 888 x 284 panel area.
// The panels place their controls from this table and the artwork generator draws every label,
// scale and meter face of the background pictures around the same numbers, so the two cannot
// drift apart. Plain data, no JUCE: the generator and the tests read it too.

#include <array>
#include <optional>
#include <string_view>

namespace veskPluginSuite::panelLayout
{

inline constexpr int panelWidth = 888;
inline constexpr int panelHeight = 284;

/** The background pictures are drawn at twice the panel size. */
inline constexpr int backgroundScale = 2;

enum class KnobSize
{
    small,
    medium,
    large
};

/** Side of the square box a knob of that size gets: 35, 46 or 51 panel pixels. */
constexpr int knobSide(KnobSize size) noexcept
{
    switch (size)
    {
    case KnobSize::small:
        return 35;
    case KnobSize::medium:
        return 46;
    case KnobSize::large:
        return 51;
    }
    return 0;
}

/** A knob's arc in radians, clockwise from 12 o'clock. */
struct AngleRange
{
    float start;
    float end;
};

/** The arc of every knob that is not given one of its own: -150 to +150 degrees. */
inline constexpr AngleRange defaultKnobArc{-2.6179938f, 2.6179938f};

struct KnobPlacement
{
    std::string_view parameterId;
    std::string_view title;
    int x;
    int y;
    KnobSize size;
    std::optional<AngleRange> angleRange; // empty: the knob keeps the default arc

    constexpr int side() const noexcept { return knobSide(size); }
    constexpr float centreX() const noexcept { return static_cast<float>(x) + static_cast<float>(side()) * 0.5f; }
    constexpr float centreY() const noexcept { return static_cast<float>(y) + static_cast<float>(side()) * 0.5f; }
    constexpr AngleRange arc() const noexcept { return angleRange.value_or(defaultKnobArc); }
};

/** A two-frame sprite switch or button, with its own width and height. */
struct SwitchPlacement
{
    std::string_view parameterId;
    std::string_view title;
    int x;
    int y;
    int width;
    int height;
};

/** A needle meter: its box and the needle's largest angle either side of upright (radians). */
struct MeterPlacement
{
    int x;
    int y;
    int width;
    int height;
    float maximumAngle;

    // The needle turns about a point this far below the box, on its vertical centre line.
    static constexpr float pivotBelowBottom = 47.0f;

    constexpr float pivotX() const noexcept { return static_cast<float>(x) + static_cast<float>(width) * 0.5f; }
    constexpr float pivotY() const noexcept
    {
        return static_cast<float>(y) + static_cast<float>(height) + pivotBelowBottom;
    }
    /** The needle's length: from the pivot to the middle of the box's top edge. */
    constexpr float needleLength() const noexcept { return static_cast<float>(height) + pivotBelowBottom; }
};

inline constexpr float degrees30 = 0.5235988f;
inline constexpr float degrees20 = 0.34906584f;

namespace equaliser
{
inline constexpr KnobPlacement hiPassFreq{"hiPassFreq", "High Pass Frequency", 36,
                                          162,          KnobSize::medium,      AngleRange{-1.2217305f, 1.0471976f}};
inline constexpr KnobPlacement lowShelfGain{"lowShelfGain", "Low Shelf Gain", 157, 40, KnobSize::large, {}};
inline constexpr KnobPlacement lowShelfFreq{"lowShelfFreq", "Low Shelf Frequency", 159, 197, KnobSize::medium, {}};
inline constexpr KnobPlacement lowMidGain{"lowMidGain", "Low Mid Gain", 284, 40, KnobSize::large, {}};
inline constexpr KnobPlacement lowMidQ{"lowMidQ", "Low Mid Q",     292,
                                       130,       KnobSize::small, AngleRange{-2.3561945f, 2.3561945f}};
inline constexpr KnobPlacement lowMidFreq{"lowMidFreq", "Low Mid Frequency", 286, 197, KnobSize::medium, {}};
inline constexpr KnobPlacement hiMidGain{"hiMidGain", "High Mid Gain", 408, 40, KnobSize::large, {}};
inline constexpr KnobPlacement hiMidQ{"hiMidQ", "High Mid Q",    416,
                                      130,      KnobSize::small, AngleRange{-2.3561945f, 2.3561945f}};
inline constexpr KnobPlacement hiMidFreq{"hiMidFreq", "High Mid Frequency", 410, 197, KnobSize::medium, {}};
inline constexpr KnobPlacement hiShelfGain{"hiShelfGain", "High Shelf Gain", 534, 40, KnobSize::large, {}};
inline constexpr KnobPlacement hiShelfFreq{"hiShelfFreq", "High Shelf Frequency", 537, 197, KnobSize::medium, {}};
inline constexpr KnobPlacement lowPassFreq{"lowPassFreq", "Low Pass Frequency", 652,
                                           162,           KnobSize::medium,     AngleRange{-1.0471976f, 1.2217305f}};
inline constexpr KnobPlacement gain{"gain", "Output Gain", 795, 191, KnobSize::large, {}};

/** In the order the panel sets them up, which is also their keyboard focus order. */
inline constexpr std::array<KnobPlacement, 13> knobs{hiPassFreq,  lowShelfGain, lowShelfFreq, lowMidGain, lowMidQ,
                                                     lowMidFreq,  hiMidGain,    hiMidQ,       hiMidFreq,  hiShelfGain,
                                                     hiShelfFreq, lowPassFreq,  gain};

inline constexpr MeterPlacement outputMeter{732, 71, 88, 39, degrees30};
} // namespace equaliser

namespace compressor
{
inline constexpr KnobPlacement inputGain{"inputGain", "Input Gain", 35, 164, KnobSize::large, {}};
inline constexpr KnobPlacement ratio{"ratio", "Ratio", 157, 52, KnobSize::large, {}};
inline constexpr KnobPlacement threshold{"threshold", "Threshold", 284, 52, KnobSize::large, {}};
inline constexpr KnobPlacement attack{"attack", "Attack", 157, 164, KnobSize::large, {}};
inline constexpr KnobPlacement release{"release", "Release", 284, 164, KnobSize::large, {}};
inline constexpr KnobPlacement makeUpGain{"makeUpGain", "Makeup Gain", 777, 52, KnobSize::large, {}};
inline constexpr KnobPlacement blend{"blend", "Dry/Wet", 780, 170, KnobSize::medium, {}};

/** In the order the panel places them (the keyboard focus order differs, see the panel). */
inline constexpr std::array<KnobPlacement, 7> knobs{inputGain, ratio, attack, threshold, release, makeUpGain, blend};

inline constexpr SwitchPlacement autoReleaseButton{"autoRelease", "Auto Release", 228, 116, 32, 32};
inline constexpr SwitchPlacement ioMeteringSwitch{"ioMetering", "Output Metering", 424, 183, 40, 31};

inline constexpr MeterPlacement levelMeter{402, 76, 88, 39, degrees30};
inline constexpr MeterPlacement gainReductionMeter{610, 122, 88, 39, degrees30};
/** Shares the level meter's box; shows the threshold over the input level scale. */
inline constexpr MeterPlacement thresholdMarker{402, 76, 88, 39, degrees20};
} // namespace compressor

} // namespace veskPluginSuite::panelLayout
