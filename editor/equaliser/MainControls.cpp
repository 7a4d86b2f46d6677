/*
 * Builds the equaliser's panel once, in the constructor. The output meter goes into its layout
 * box. Each knob, taken in the layout table's row order, gets its optional angle range, square
 * bounds, title and parameter attachment through the filter, and ExplicitFocusOrder chains the
 * knobs in that same order. updateMeters pushes the processor's output level to the needle when
 * called.
 */
#include "editor/equaliser/MainControls.h"

#include "editor/ExplicitFocusOrder.h"
#include "editor/PanelLayout.h"
#include "equaliser/MainProcessor.h"
#include "shell/PluginFilter.h"

namespace vesk2
{

namespace layout = veskPluginSuite::panelLayout::equaliser;

namespace
{
// The length is passed explicitly because a string_view need not end in a null character.
juce::String toString(std::string_view text) { return juce::String{text.data(), text.size()}; }
} // namespace

const std::array<MainControls::Knob, 13>& MainControls::knobsInTableOrder()
{
    // Entry i pairs with layout::knobs[i], so this order, not the members' declaration order,
    // decides each knob's place, title and parameter; for example, the low shelf's gain comes
    // before its frequency here.
    static const std::array<Knob, 13> knobs{
        &MainControls::hiPassFreqKnob,  &MainControls::lowShelfGainKnob, &MainControls::lowShelfFreqKnob,
        &MainControls::lowMidGainKnob,  &MainControls::lowMidQKnob,      &MainControls::lowMidFreqKnob,
        &MainControls::hiMidGainKnob,   &MainControls::hiMidQKnob,       &MainControls::hiMidFreqKnob,
        &MainControls::hiShelfGainKnob, &MainControls::hiShelfFreqKnob,  &MainControls::lowPassFreqKnob,
        &MainControls::gainKnob};
    return knobs;
}

MainControls::MainControls(veskPluginSuite::PluginFilter& filterToControl)
    : filter(filterToControl), outputMeter(utils::Angle<float>{layout::outputMeter.maximumAngle})
{
    const auto& meterBox = layout::outputMeter;
    outputMeter.setBounds(meterBox.x, meterBox.y, meterBox.width, meterBox.height);
    addAndMakeVisible(outputMeter);

    const auto& knobs = knobsInTableOrder();
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        auto& knob = this->*knobs[i];
        const auto& row = layout::knobs[i];
        if (row.angleRange.has_value())
            knob.setAngleRange(utils::Angle<float>{row.angleRange->start}, utils::Angle<float>{row.angleRange->end});
        knob.setBounds(row.x, row.y, row.side(), row.side());
        knob.setTitle(toString(row.title));
        filter.attach(knob, toString(row.parameterId));
        addAndMakeVisible(knob);
    }

    auto order = vendrosil::ExplicitFocusOrder::startingWith(this->*knobs[0]);
    for (size_t i = 1; i < knobs.size(); ++i)
        order.then(this->*knobs[i]);
}

MainControls::~MainControls() = default;

void MainControls::updateMeters()
{
    auto* processor = filter.getMainProcessor();
    if (processor == nullptr)
        return;
    if (auto* equaliser = dynamic_cast<MainProcessor*>(processor))
        outputMeter.setValue(equaliser->getOutputLevel());
}

} // namespace vesk2
