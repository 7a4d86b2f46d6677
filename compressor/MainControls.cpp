/*
 * Builds the compressor's panel and keeps its needles current. The constructor places the three
 * meters, then the seven knobs and two switches from the shared panel layout, attaching each
 * control to its parameter by id through the filter, and sets the keyboard focus order.
 * updateMeters is the only method that touches the needles after that. It reads the level and the
 * gain reduction from the filter's current processor and the marker position from the threshold
 * parameter, and it hides the marker while the output is metered.
 */
#include "compressor/MainControls.h"

#include "compressor/MainProcessor.h"
#include "editor/ExplicitFocusOrder.h"
#include "editor/PanelLayout.h"
#include "shell/PluginFilter.h"

#include <cmath>

namespace vesk3
{

namespace
{
namespace layout = veskPluginSuite::panelLayout::compressor;

// Given to the threshold marker as its colour id 0 in the constructor.
const juce::Colour thresholdMarkerColour{0xFFBF0B09};

// The string is built from a pointer and a length, so the view need not end in a null character.
juce::String toString(std::string_view text) { return juce::String{text.data(), text.size()}; }

juce::Rectangle<int> boundsOf(const veskPluginSuite::panelLayout::MeterPlacement& meter)
{
    return {meter.x, meter.y, meter.width, meter.height};
}

// The panel requires both parameters; the compressor's layout always has them.
template<typename Parameter>
Parameter& parameterOf(veskPluginSuite::PluginFilter& filter, const juce::String& parameterId)
{
    // A dynamic_cast on a reference throws std::bad_cast when the type does not match, instead of
    // yielding null.
    return dynamic_cast<Parameter&>(*filter.getParameterStates().getParameter(parameterId));
}
} // namespace

// convertTo0to1 maps through the parameter's own NormalisableRange. For example, a threshold of
// -30 dB on the -50..-10 range gives 0.5.
utils::Bounded<float, utils::IsInRangeInclusive<float, 0, 1>> normalise(juce::AudioParameterFloat& parameter)
{
    const auto proportion = parameter.convertTo0to1(parameter.get());
    // Also false for a value that is not a number.
    if (proportion >= 0.0f && proportion <= 1.0f)
        return utils::Bounded<float, utils::IsInRangeInclusive<float, 0, 1>>{proportion};
    return utils::Bounded<float, utils::IsInRangeInclusive<float, 0, 1>>{0.0f};
}

MainControls::MainControls(veskPluginSuite::PluginFilter& filterToControl)
    : filter(filterToControl), levelMeter(utils::Angle<float>{layout::levelMeter.maximumAngle}),
      gainReductionMeter(utils::Angle<float>{layout::gainReductionMeter.maximumAngle}),
      thresholdMarker(utils::Angle<float>{layout::thresholdMarker.maximumAngle}),
      thresholdParameter(parameterOf<juce::AudioParameterFloat>(filter, "threshold")),
      ioMeteringParameter(parameterOf<juce::AudioParameterBool>(filter, "ioMetering"))
{
    levelMeter.setBounds(boundsOf(layout::levelMeter));
    addAndMakeVisible(levelMeter);
    gainReductionMeter.setBounds(boundsOf(layout::gainReductionMeter));
    addAndMakeVisible(gainReductionMeter);
    thresholdMarker.setColour(0, thresholdMarkerColour);
    thresholdMarker.setBounds(boundsOf(layout::thresholdMarker));
    addAndMakeVisible(thresholdMarker);

    // Sets the bounds and the accessible title, then attaches the control to its parameter through
    // the filter before showing it. The two wrappers below differ only in how they build the
    // bounds.
    const auto place =
        [this](auto& control, juce::Rectangle<int> bounds, std::string_view title, std::string_view parameterId)
    {
        control.setBounds(bounds);
        control.setTitle(toString(title));
        filter.attach(control, toString(parameterId));
        addAndMakeVisible(control);
    };
    const auto placeKnob = [&place](veskPluginSuite::Slider& knob,
                                    const veskPluginSuite::panelLayout::KnobPlacement& row) {
        // Knobs are square: side() gives both the width and the height.
        place(knob, {row.x, row.y, row.side(), row.side()}, row.title, row.parameterId);
    };
    const auto placeSwitch = [&place](veskPluginSuite::ToggleButton& button,
                                      const veskPluginSuite::panelLayout::SwitchPlacement& row) {
        place(button, {row.x, row.y, row.width, row.height}, row.title, row.parameterId);
    };
    placeKnob(inputGainKnob, layout::inputGain);
    placeKnob(ratioKnob, layout::ratio);
    placeKnob(attackKnob, layout::attack);
    placeKnob(thresholdKnob, layout::threshold);
    placeKnob(releaseKnob, layout::release);
    placeKnob(makeUpGainKnob, layout::makeUpGain);
    placeKnob(blendKnob, layout::blend);
    placeSwitch(ioMeteringSwitch, layout::ioMeteringSwitch);
    placeSwitch(autoReleaseButton, layout::autoReleaseButton);

    // The focus order differs from the placement order. Threshold comes before attack, and the
    // auto-release button sits between release and make-up gain.
    vendrosil::ExplicitFocusOrder::startingWith(inputGainKnob)
        .then(ratioKnob)
        .then(thresholdKnob)
        .then(attackKnob)
        .then(releaseKnob)
        .then(autoReleaseButton)
        .then(makeUpGainKnob)
        .then(blendKnob)
        .then(ioMeteringSwitch);
}

MainControls::~MainControls() = default;

void MainControls::updateMeters()
{
    // Without a processor, or with one of another type, the needles keep their last values.
    auto* processor = filter.getMainProcessor();
    if (processor == nullptr)
        return;
    auto* compressor = dynamic_cast<MainProcessor*>(processor);
    if (compressor == nullptr)
        return;

    // Both values arrive already clamped to 0..1 by MainProcessor.
    levelMeter.setValue(compressor->getOutputLevel());
    gainReductionMeter.setValue(compressor->getGainReduction());
    // The marker belongs to the input scale: it shows only while the input is metered.
    thresholdMarker.setVisible(ioMeteringParameter.get() == false);
    // The marker is updated even while hidden, so it is already correct when the metering switches
    // back to input.
    thresholdMarker.setValue(normalise(thresholdParameter));
}

} // namespace vesk3
