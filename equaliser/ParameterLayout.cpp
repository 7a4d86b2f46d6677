/*
 * Builds the equaliser's thirteen float parameters: frequency controls get piecewise-linear
 * key-point ranges, and gain and Q controls get linear ranges with a fixed step. Every parameter
 * is made through makeParameter, so all share the same text conversion and refuse non-finite
 * normalised values. buildParameterLayout gathers them in one fixed order. The state chunk stores
 * values by their index in the processor's parameter list, so adding, removing or reordering
 * entries changes which saved value lands in which parameter.
 */
#include "equaliser/ParameterLayout.h"

#include "shell/FiniteParameters.h"
#include "shell/ParameterText.h"
#include "shell/Range.h"

#include <initializer_list>
#include <utility>

namespace vesk2
{
namespace
{
using KeyPoints = std::initializer_list<std::pair<double, double>>;

// Starts from a range whose ends sit at positions 0 and 1, then inserts each (position, value)
// pair sorted by position. With the hi-pass points, a value of 70 Hz falls on the 36-105 Hz
// segment and gives 0.168478 + 0.375 × 34 / 69 ≈ 0.3533. The returned range holds its own copy of
// the points, so the local Range may go out of scope.
juce::NormalisableRange<float> keyPointRange(double start, double end, KeyPoints points)
{
    vendrosil::Range range{start, end};
    for (const auto& [normalised, real] : points)
        range.addKeyPoint(normalised, real);
    return range.asNormalisableRange();
}

// JUCE's (start, end, interval) form snaps values to whole steps of the interval counted from the
// start.
juce::NormalisableRange<float> linearRange(float start, float end, float interval) { return {start, end, interval}; }

// Both text functions use a scale of 1, so the number shown is the stored real value and typed
// text is read back unchanged. The suffix always follows the number in the text; withLabel also
// reports it to the host as the label.
std::unique_ptr<juce::AudioParameterFloat> makeParameter(const juce::String& id, const juce::String& name,
                                                         juce::NormalisableRange<float> range, float defaultValue,
                                                         int decimals, const juce::String& suffix, bool withLabel)
{
    auto attributes =
        juce::AudioParameterFloatAttributes{}
            .withStringFromValueFunction(veskPluginSuite::getFloatToStringFunction(decimals, suffix, 1.0f))
            .withValueFromStringFunction(veskPluginSuite::getStringToScaledFloatFunction(1.0f));
    if (withLabel)
        attributes = attributes.withLabel(suffix);

    // A FiniteParameterFloat, so a non-finite normalised value from the host leaves the parameter
    // unchanged; the identifier carries version hint 1.
    return std::make_unique<veskPluginSuite::FiniteParameterFloat>(juce::ParameterID{id, 1}, name, range, defaultValue,
                                                                   attributes);
}

// All three band gains share this ±16 dB range in 0.1 dB steps with one decimal, so the default
// reads 0.0dB.
std::unique_ptr<juce::AudioParameterFloat> makeGain(const juce::String& id, const juce::String& name)
{
    constexpr float defaultValue = 0.0f;
    return makeParameter(id, name, linearRange(-16.0f, 16.0f, 0.1f), defaultValue, 1, "dB", true);
}

// Q has no unit and no label, and shows three decimals, so the default reads 2.333.
std::unique_ptr<juce::AudioParameterFloat> makeQ(const juce::String& id, const juce::String& name)
{
    constexpr float defaultValue = 2.333f;
    return makeParameter(id, name, linearRange(0.667f, 4.0f, 0.001f), defaultValue, 3, {}, false);
}
} // namespace

// The default equals the range start, so a fresh instance sits at knob position 0.
std::unique_ptr<juce::AudioParameterFloat> createHiPassFrequencyParameter()
{
    constexpr float defaultValue = 20.0f;
    return makeParameter("hiPassFreq", "HiPassFreq", keyPointRange(20.0, 330.0, {{0.168478, 36.0}, {0.543478, 105.0}}),
                         defaultValue, 1, "Hz", true);
}

// Halfway on the knob lies on the 66-130 Hz segment: 66 + 64 × (0.5 − 0.244565) / 0.5 ≈ 98.7 Hz.
std::unique_ptr<juce::AudioParameterFloat> createLowShelfFrequencyParameter()
{
    constexpr float defaultValue = 120.0f;
    return makeParameter("lowShelfFreq", "LowShelfFreq",
                         keyPointRange(33.0, 270.0, {{0.244565, 66.0}, {0.744565, 130.0}}), defaultValue, 1, "Hz",
                         true);
}

std::unique_ptr<juce::AudioParameterFloat> createLowShelfGainParameter()
{
    return makeGain("lowShelfGain", "LowShelfGain");
}

// The default of 600 Hz is itself a key point, so it sits exactly at position 0.798913.
std::unique_ptr<juce::AudioParameterFloat> createLowMidFrequencyParameter()
{
    constexpr float defaultValue = 600.0f;
    return makeParameter(
        "lowMidFreq", "LowMidFreq",
        keyPointRange(40.0, 1200.0, {{0.195652, 80.0}, {0.402174, 150.0}, {0.581522, 300.0}, {0.798913, 600.0}}),
        defaultValue, 1, "Hz", true);
}

std::unique_ptr<juce::AudioParameterFloat> createLowMidGainParameter() { return makeGain("lowMidGain", "LowMidGain"); }

std::unique_ptr<juce::AudioParameterFloat> createLowMidQParameter() { return makeQ("lowMidQ", "LowMidQ"); }

// Uses the same four knob positions as the low-mid band; the default of 5000 Hz lands exactly on
// position 0.581522.
std::unique_ptr<juce::AudioParameterFloat> createHighMidFrequencyParameter()
{
    constexpr float defaultValue = 5000.0f;
    return makeParameter(
        "hiMidFreq", "HiMidFreq",
        keyPointRange(600.0, 18000.0,
                      {{0.195652, 1200.0}, {0.402174, 2500.0}, {0.581522, 5000.0}, {0.798913, 10000.0}}),
        defaultValue, 1, "Hz", true);
}

std::unique_ptr<juce::AudioParameterFloat> createHighMidGainParameter() { return makeGain("hiMidGain", "HiMidGain"); }

std::unique_ptr<juce::AudioParameterFloat> createHighMidQParameter() { return makeQ("hiMidQ", "HiMidQ"); }

// Zero decimals round the displayed text to whole hertz while the stored value keeps its fraction.
std::unique_ptr<juce::AudioParameterFloat> createHighShelfFrequencyParameter()
{
    constexpr float defaultValue = 10000.0f;
    return makeParameter("hiShelfFreq", "HiShelfFreq",
                         keyPointRange(3300.0, 15000.0, {{0.246217, 5000.0}, {0.746217, 10000.0}}), defaultValue, 0,
                         "Hz", true);
}

std::unique_ptr<juce::AudioParameterFloat> createHighShelfGainParameter()
{
    return makeGain("hiShelfGain", "HiShelfGain");
}

// The default equals the range end, so a fresh instance starts at knob position 1.
std::unique_ptr<juce::AudioParameterFloat> createLowPassFrequencyParameter()
{
    constexpr float defaultValue = 22000.0f;
    return makeParameter("lowPassFreq", "LowPassFreq",
                         keyPointRange(3900.0, 22000.0, {{0.429348, 8200.0}, {0.809783, 16000.0}}), defaultValue, 0,
                         "Hz", true);
}

std::unique_ptr<juce::AudioParameterFloat> createGainParameter()
{
    constexpr float defaultValue = 0.0f;
    return makeParameter("gain", "Gain", linearRange(-18.0f, 18.0f, 0.1f), defaultValue, 1, "dB", true);
}

// Each call makes new parameter objects, which the layout owns until it is moved into a parameter
// state.
juce::AudioProcessorValueTreeState::ParameterLayout buildParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add(createHiPassFrequencyParameter(), createLowShelfFrequencyParameter(), createLowShelfGainParameter(),
               createLowMidFrequencyParameter(), createLowMidGainParameter(), createLowMidQParameter(),
               createHighMidFrequencyParameter(), createHighMidGainParameter(), createHighMidQParameter(),
               createHighShelfFrequencyParameter(), createHighShelfGainParameter(), createLowPassFrequencyParameter(),
               createGainParameter());
    return layout;
}

} // namespace vesk2
