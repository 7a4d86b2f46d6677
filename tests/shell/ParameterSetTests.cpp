/*
 * Tests the two plug-ins' parameter layouts inside a PluginFilter whose processor and editor
 * factories both return null, so only parameters and state exist. For each layout it checks the
 * order of IDs, version hints, defaults, labels and default texts, then range clamping, tapers,
 * interval snapping and text parsing. Later tests set NaN and infinite normalised values on every
 * parameter, including the bypass, and expect nothing to change, not even what a listener hears.
 * setPlain and plain convert through each parameter's range, so tests can speak in Hz, dB and
 * ratios.
 */
#include "compressor/ParameterLayout.h"
#include "equaliser/ParameterLayout.h"
#include "shell/PluginFilter.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace veskPluginSuite;

namespace
{
// Both factories return null, so the filter carries parameters and state but never a processor or
// editor.
std::unique_ptr<PluginFilter> makeFilter(juce::AudioProcessorValueTreeState::ParameterLayout layout)
{
    return std::make_unique<PluginFilter>(
        std::move(layout), [](PluginFilter&) { return nullptr; }, [](PluginFilter&) { return nullptr; });
}

juce::RangedAudioParameter& parameter(PluginFilter& filter, const char* id)
{
    // An unknown ID fails the test at this expectation.
    auto* p = filter.getParameterStates().getParameter(id);
    EXPECT_NE(p, nullptr) << id;
    return *p;
}

// Going through convertTo0to1 lets the range clamp first: 30000 Hz on lowPassFreq is stored as the
// range end and reads back as 22000.
void setPlain(juce::RangedAudioParameter& p, float value) { p.setValueNotifyingHost(p.convertTo0to1(value)); }

float plain(const juce::RangedAudioParameter& p) { return p.convertFrom0to1(p.getValue()); }
} // namespace

TEST(EqualiserParameters, OrderDefaultsLabelsAndVersionHints)
{
    auto filter = makeFilter(vesk2::buildParameterLayout());
    const char* ids[]{"hiPassFreq",  "lowShelfFreq", "lowShelfGain", "lowMidFreq", "lowMidGain",
                      "lowMidQ",     "hiMidFreq",    "hiMidGain",    "hiMidQ",     "hiShelfFreq",
                      "hiShelfGain", "lowPassFreq",  "gain"};
    // Plain-unit defaults in the same order as ids; the two 2.333 entries are the Q defaults.
    const float defaults[]{20, 120, 0, 600, 0, 2.333f, 5000, 0, 2.333f, 10000, 0, 22000, 0};

    const auto& parameters = filter->getParameters();
    // Thirteen parameters; the bypass is not in getParameters.
    ASSERT_EQ(parameters.size(), 13);
    for (int i = 0; i < 13; ++i)
    {
        auto* p = dynamic_cast<juce::AudioParameterFloat*>(parameters[i]);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getParameterID(), ids[i]);
        EXPECT_EQ(p->getVersionHint(), 1);
        EXPECT_NEAR(p->get(), defaults[i], 1.0e-4f) << ids[i];
        const bool isQ = juce::String(ids[i]).endsWith("Q");
        // Only the Q parameters have an empty unit label; every other one carries a unit.
        EXPECT_EQ(p->getLabel().isEmpty(), isQ) << ids[i];
    }
}

TEST(EqualiserParameters, RangesClampAndTaper)
{
    auto filter = makeFilter(vesk2::buildParameterLayout());

    setPlain(parameter(*filter, "lowPassFreq"), 30000.0f);
    EXPECT_EQ(plain(parameter(*filter, "lowPassFreq")), 22000.0f);
    setPlain(parameter(*filter, "hiPassFreq"), 10.0f);
    EXPECT_EQ(plain(parameter(*filter, "hiPassFreq")), 20.0f);

    auto& hiPass = parameter(*filter, "hiPassFreq");
    // Text uses one decimal and the unit suffix; the value read at normalised 0.5 is fixed by the
    // range's shape.
    EXPECT_EQ(hiPass.getText(0.5f, 100), "97.0Hz");

    // The low-mid taper puts its inner key points at fixed fractions of the travel.
    auto& lowMid = parameter(*filter, "lowMidFreq");
    // Pairs of normalised position and the frequency the taper must give there, checked to 1e-3
    // Hz.
    const std::pair<float, float> points[]{
        {0.195652f, 80.0f}, {0.402174f, 150.0f}, {0.581522f, 300.0f}, {0.798913f, 600.0f}};
    for (const auto& [position, frequency] : points)
        EXPECT_NEAR(lowMid.convertFrom0to1(position), frequency, 1.0e-3f);

    // Linear gains snap to their 0.1 dB interval.
    auto& gain = parameter(*filter, "gain");
    // Snapping: 3.04 dB goes to normalised and back as 3.0 dB, the nearest 0.1 dB step.
    EXPECT_NEAR(gain.convertFrom0to1(gain.convertTo0to1(3.04f)), 3.0f, 1.0e-5f);
    EXPECT_EQ(gain.getText(gain.convertTo0to1(-3.5f), 100), "-3.5dB");
    // The text parser drops the 'k', so "2k" means 2 dB, not 2000.
    EXPECT_NEAR(gain.convertFrom0to1(gain.getValueForText("2k")), 2.0f, 1.0e-5f);
}

TEST(CompressorParameters, OrderDefaultsTextsAndAutomation)
{
    auto filter = makeFilter(vesk3::buildParameterLayout());
    const auto& parameters = filter->getParameters();
    ASSERT_EQ(parameters.size(), 9);

    const char* ids[]{"inputGain",   "threshold",  "ratio",      "attack", "release",
                      "autoRelease", "makeUpGain", "ioMetering", "blend"};
    // Default values as text, in the same order as ids.
    const char* texts[]{"0.0dB", "-10.0dB", "1.5:1", "0.50s", "1.00s", "on", "0.00dB", "Input", "100%"};
    for (int i = 0; i < 9; ++i)
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*>(parameters[i]);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getParameterID(), ids[i]);
        EXPECT_EQ(p->getVersionHint(), 1);
        EXPECT_EQ(p->getCurrentValueAsText(), texts[i]) << ids[i];
        // ioMetering is the only one that refuses automation.
        EXPECT_EQ(p->isAutomatable(), juce::String(ids[i]) != "ioMetering") << ids[i];
    }
    // Index 7 is ioMetering, whose display name differs from its ID.
    EXPECT_EQ(parameters[7]->getName(100), "I/O Metering");

    auto& ratio = parameter(*filter, "ratio");
    // The ratio taper is non-linear: 0.5 maps to 4:1 and 0.9 to 30:1.
    EXPECT_NEAR(ratio.convertFrom0to1(0.5f), 4.0f, 1.0e-5f);
    EXPECT_NEAR(ratio.convertFrom0to1(0.9f), 30.0f, 1.0e-4f);

    auto& threshold = parameter(*filter, "threshold");
    // A comma is taken as the decimal point and the unit text is ignored, so "-12,5 dB" becomes
    // -12.5.
    EXPECT_NEAR(threshold.convertFrom0to1(threshold.getValueForText("-12,5 dB")), -12.5f, 1.0e-5f);
    setPlain(threshold, -80.0f);
    // -80 dB lies below the range and clamps to -50 dB.
    EXPECT_EQ(plain(threshold), -50.0f);

    auto& io = parameter(*filter, "ioMetering");
    EXPECT_EQ(io.getValueForText("Output"), 1.0f);
    EXPECT_EQ(io.getValueForText("Input"), 0.0f);
    // Besides its own words "Output" and "Input", the parameter still accepts the built-in word
    // "on" as true.
    EXPECT_EQ(io.getValueForText("on"), 1.0f);

    auto& autoRelease = parameter(*filter, "autoRelease");
    EXPECT_EQ(autoRelease.getText(0.0f, 10), "off");
    EXPECT_EQ(autoRelease.getValueForText("yes"), 1.0f);
    // "0" falls through the words to the integer fallback and reads as false.
    EXPECT_EQ(autoRelease.getValueForText("0"), 0.0f);

    juce::MemoryBlock chunk;
    filter->getStateInformation(chunk);
    // The stored chunk is exactly 92 bytes for this layout; changing the parameters or the state
    // format changes this number.
    EXPECT_EQ(chunk.getSize(), 92u);
}

TEST(ParameterValues, NonFiniteNormalisedValuesLeaveEveryParameterAsItWas)
{
    // Linear, key-point and boolean parameters of both plug-ins, and the host bypass.
    const float nonFinite[]{std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};

    // Each entry is a layout-building function, so one loop covers both plug-ins.
    for (auto layout : {vesk2::buildParameterLayout, vesk3::buildParameterLayout})
    {
        auto filter = makeFilter(layout());
        auto parameters = filter->getParameters();
        // The bypass is added by hand because getParameters leaves it out.
        parameters.add(filter->getBypassParameter());

        for (auto* p : parameters)
        {
            SCOPED_TRACE(p->getName(100).toStdString());
            // Starting from 0.3 makes a refused value distinguishable from one clamped to 0 or 1.
            p->setValueNotifyingHost(0.3f);
            const float before = p->getValue();
            const auto text = p->getCurrentValueAsText();

            for (const float value : nonFinite)
            {
                p->setValueNotifyingHost(value);
                // NaN, +inf and -inf must each leave both the value and its text as they were.
                EXPECT_EQ(p->getValue(), before) << value;
                EXPECT_EQ(p->getCurrentValueAsText(), text) << value;
            }

            // Finite values still clamp to the range.
            if (auto* f = dynamic_cast<juce::AudioParameterFloat*>(p))
            {
                // Finite out-of-range normalised values still clamp: 7 gives the range end and -7
                // the range start.
                f->setValueNotifyingHost(7.0f);
                EXPECT_FLOAT_EQ(f->get(), f->range.end);
                f->setValueNotifyingHost(-7.0f);
                EXPECT_FLOAT_EQ(f->get(), f->range.start);
            }
        }
    }
}

TEST(ParameterValues, ListenersOfARefusedValueHearTheUnchangedValue)
{
    auto filter = makeFilter(vesk3::buildParameterLayout());
    auto& threshold = parameter(*filter, "threshold");
    setPlain(threshold, -20.0f);

    // Records every value the state passes to the listener for the watched ID.
    struct Heard : juce::AudioProcessorValueTreeState::Listener
    {
        std::vector<float> values;
        void parameterChanged(const juce::String&, float value) override { values.push_back(value); }
    } heard;
    filter->getParameterStates().addParameterListener("threshold", &heard);

    threshold.setValueNotifyingHost(std::numeric_limits<float>::quiet_NaN());
    // After NaN the raw value is still the -20 dB set above.
    EXPECT_EQ(*filter->getParameterStates().getRawParameterValue("threshold"), -20.0f);
    // The loop passes when nothing was heard; any value that was heard must be the unchanged -20.
    for (const float value : heard.values)
        EXPECT_EQ(value, -20.0f);

    // heard is destroyed before filter, so it has to be removed here to leave no dangling
    // listener.
    filter->getParameterStates().removeParameterListener("threshold", &heard);
}
