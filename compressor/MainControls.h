#pragma once

#include "editor/MeterComponent.h"
#include "editor/Slider.h"
#include "editor/ToggleButton.h"
#include "editor/ToggleSwitch.h"
#include "shell/Bounded.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace veskPluginSuite
{
class PluginFilter;
}

namespace vesk3
{

/** The parameter's current value as a 0..1 proportion of its range; 0 for anything outside that
    (a value that is not a number included). */
utils::Bounded<float, utils::IsInRangeInclusive<float, 0, 1>> normalise(juce::AudioParameterFloat& parameter);

/** The compressor's panel: seven knobs, the auto-release button, the metering switch, the level
    and gain-reduction needles and the threshold marker over the level meter. */
class MainControls : public juce::Component
{
public:
    explicit MainControls(veskPluginSuite::PluginFilter& filter);
    ~MainControls() override;

    /** Refreshes the three needles from the current processor; leaves them alone without one. */
    void updateMeters();

private:
    veskPluginSuite::PluginFilter& filter;
    veskPluginSuite::MeterComponent levelMeter;
    veskPluginSuite::MeterComponent gainReductionMeter;
    veskPluginSuite::MeterComponent thresholdMarker;
    juce::AudioParameterFloat& thresholdParameter;
    juce::AudioParameterBool& ioMeteringParameter;
    veskPluginSuite::Slider inputGainKnob;
    veskPluginSuite::Slider ratioKnob;
    veskPluginSuite::Slider attackKnob;
    veskPluginSuite::Slider thresholdKnob;
    veskPluginSuite::Slider releaseKnob;
    veskPluginSuite::Slider makeUpGainKnob;
    veskPluginSuite::Slider blendKnob;
    veskPluginSuite::ToggleSwitch ioMeteringSwitch;
    veskPluginSuite::ToggleButton autoReleaseButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MainControls)
};

} // namespace vesk3
