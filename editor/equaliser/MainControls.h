#pragma once

#include "editor/MeterComponent.h"
#include "editor/Slider.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace veskPluginSuite
{
class PluginFilter;
}

namespace vesk2
{

/** The equaliser's panel: thirteen knobs bound to its parameters and the output level needle. The
    background picture behind it carries every label, scale and the meter face. */
class MainControls : public juce::Component
{
public:
    explicit MainControls(veskPluginSuite::PluginFilter& filter);
    ~MainControls() override;

    /** Gives the needle the current processor's output level; leaves it alone without one. */
    void updateMeters();

private:
    using Knob = veskPluginSuite::Slider MainControls::*;
    /** The knobs in the order of the panel table's rows: set-up order and Tab order. */
    static const std::array<Knob, 13>& knobsInTableOrder();

    veskPluginSuite::PluginFilter& filter;
    veskPluginSuite::MeterComponent outputMeter;
    // In the order of the equaliser's parameters.
    veskPluginSuite::Slider hiPassFreqKnob;
    veskPluginSuite::Slider lowShelfFreqKnob;
    veskPluginSuite::Slider lowShelfGainKnob;
    veskPluginSuite::Slider lowMidFreqKnob;
    veskPluginSuite::Slider lowMidGainKnob;
    veskPluginSuite::Slider lowMidQKnob;
    veskPluginSuite::Slider hiMidFreqKnob;
    veskPluginSuite::Slider hiMidGainKnob;
    veskPluginSuite::Slider hiMidQKnob;
    veskPluginSuite::Slider hiShelfFreqKnob;
    veskPluginSuite::Slider hiShelfGainKnob;
    veskPluginSuite::Slider lowPassFreqKnob;
    veskPluginSuite::Slider gainKnob;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MainControls)
};

} // namespace vesk2
