/*
 * Defines the compressor's nine host parameters and collects them into the layout the filter is
 * built from. Floats and bools go through two helpers that attach text conversion and, for floats,
 * a label, and that create the shell's Finite parameter types. Every id is registered with
 * parameter version 1. The id strings used here are the same ones MainProcessor and MainControls
 * look up.
 */
#include "compressor/ParameterLayout.h"

#include "shell/FiniteParameters.h"
#include "shell/ParameterText.h"
#include "shell/Range.h"

namespace vesk3
{
namespace
{
std::unique_ptr<juce::AudioParameterFloat> makeFloat(const juce::String& id, const juce::String& name,
                                                     juce::NormalisableRange<float> range, float defaultValue,
                                                     int decimals, const juce::String& suffix)
{
    // A scale of 1 means the text shows the stored value unscaled, using the given number of
    // decimals and the suffix. The suffix also serves as the host label.
    const auto attributes =
        juce::AudioParameterFloatAttributes{}
            .withStringFromValueFunction(veskPluginSuite::getFloatToStringFunction(decimals, suffix, 1.0f))
            .withValueFromStringFunction(veskPluginSuite::getStringToScaledFloatFunction(1.0f))
            .withLabel(suffix);
    // The parameter is returned as the JUCE base type, so the layout does not depend on the
    // shell's subclass.
    return std::make_unique<veskPluginSuite::FiniteParameterFloat>(juce::ParameterID{id, 1}, name, range, defaultValue,
                                                                   attributes);
}

std::unique_ptr<juce::AudioParameterBool> makeBool(const juce::String& id, const juce::String& name, bool defaultValue,
                                                   const juce::String& textForTrue, const juce::String& textForFalse,
                                                   const juce::StringArray& trueWords,
                                                   const juce::StringArray& falseWords, bool automatable)
{
    const auto attributes =
        juce::AudioParameterBoolAttributes{}
            .withStringFromValueFunction(veskPluginSuite::getBoolToStringFunction(textForTrue, textForFalse))
            .withValueFromStringFunction(veskPluginSuite::getStringToBoolFunction(trueWords, falseWords))
            .withAutomatable(automatable);
    return std::make_unique<veskPluginSuite::FiniteParameterBool>(juce::ParameterID{id, 1}, name, defaultValue,
                                                                  attributes);
}
} // namespace

std::unique_ptr<juce::AudioParameterFloat> createInputGainParameter()
{
    constexpr float defaultValue = 0.0f;
    // The range is -18..18 dB in steps of 0.1 dB. The default of 0 dB gives the ramp a linear
    // input gain of 1.
    return makeFloat("inputGain", "InputGain", {-18.0f, 18.0f, 0.1f}, defaultValue, 1, "dB");
}

std::unique_ptr<juce::AudioParameterFloat> createThresholdParameter()
{
    constexpr float defaultValue = -10.0f;
    // The default sits at the top of the -50..-10 dB range, which moves in steps of 0.5 dB.
    return makeFloat("threshold", "Threshold", {-50.0f, -10.0f, 0.5f}, defaultValue, 1, "dB");
}

std::unique_ptr<juce::AudioParameterFloat> createRatioParameter()
{
    // The two ends and the four key points, given at positions 0.2 to 0.8, are the same six values
    // as ratioP in CComp.h.
    vendrosil::Range range{1.5, 50.0};
    range.addKeyPoint(0.2, 2.0);
    range.addKeyPoint(0.4, 3.0);
    range.addKeyPoint(0.6, 5.0);
    range.addKeyPoint(0.8, 10.0);
    return makeFloat("ratio", "Ratio", range.asNormalisableRange(), 1.5f, 1, ":1");
}

std::unique_ptr<juce::AudioParameterFloat> createAttackParameter()
{
    constexpr float defaultValue = 0.5f;
    // The range is 0..1 in steps of 0.01, shown with two decimals.
    return makeFloat("attack", "Attack", {0.0f, 1.0f, 0.01f}, defaultValue, 2, "s");
}

std::unique_ptr<juce::AudioParameterFloat> createReleaseParameter()
{
    constexpr float defaultValue = 1.0f;
    // The range is 0.1 to 4 in steps of 0.02. Its lower end equals CComp's own release default of
    // 0.1.
    return makeFloat("release", "Release", {0.1f, 4.0f, 0.02f}, defaultValue, 2, "s");
}

std::unique_ptr<juce::AudioParameterBool> createAutoReleaseParameter()
{
    // Defaults to on and is automatable, unlike ioMetering.
    return makeBool("autoRelease", "AutoRelease", true, "on", "off", {}, {}, true);
}

std::unique_ptr<juce::AudioParameterFloat> createMakeUpGainParameter()
{
    constexpr float defaultValue = 0.0f;
    return makeFloat("makeUpGain", "MakeUpGain", {0.0f, 40.0f, 0.05f}, defaultValue, 2, "dB");
}

std::unique_ptr<juce::AudioParameterBool> createIoMeteringParameter()
{
    // This parameter is not automatable. Its false state reads "Input", so a fresh panel meters
    // the input and shows the threshold marker.
    return makeBool("ioMetering", "I/O Metering", false, "Output", "Input", {"Output"}, {"Input"}, false);
}

std::unique_ptr<juce::AudioParameterFloat> createBlendParameter()
{
    constexpr float defaultValue = 100.0f;
    // The value is stored in percent with no decimals, and applyBlend turns it into 0..1. The
    // default of 100 is therefore fully wet.
    return makeFloat("blend", "Blend", {0.0f, 100.0f, 1.0f}, defaultValue, 0, "%");
}

juce::AudioProcessorValueTreeState::ParameterLayout buildParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // The host sees the parameters in this order, which differs from the panel's focus order.
    layout.add(createInputGainParameter(), createThresholdParameter(), createRatioParameter(), createAttackParameter(),
               createReleaseParameter(), createAutoReleaseParameter(), createMakeUpGainParameter(),
               createIoMeteringParameter(), createBlendParameter());
    return layout;
}

} // namespace vesk3
