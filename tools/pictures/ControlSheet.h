#pragma once

#include "editor/MeterComponent.h"
#include "editor/Slider.h"
#include "editor/ToggleButton.h"
#include "editor/ToggleSwitch.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace pictures
{

/** Rows of every control in the states a person checks by eye: knobs of each size at 0, 0.25, 0.5,
    0.75 and 1; the push button and the lever off and on; meters at 0, 0.5 and 1. Each control sits
    on a lighter cell of exactly its bounds, so anything drawn outside them shows. The knob tests
    measure these very knobs. */
class ControlSheet : public juce::Component
{
public:
    using Slider = veskPluginSuite::Slider;
    using ToggleButton = veskPluginSuite::ToggleButton;
    using ToggleSwitch = veskPluginSuite::ToggleSwitch;
    using MeterComponent = veskPluginSuite::MeterComponent;

    ControlSheet()
    {
        constexpr int cell = 70;
        const double proportions[] = {0.0, 0.25, 0.5, 0.75, 1.0};
        int y = 12;
        for (const auto& size : {Slider::Sizes::small, Slider::Sizes::medium, Slider::Sizes::large})
        {
            for (int column = 0; column < 5; ++column)
            {
                auto& knob = *knobs.add(std::make_unique<Slider>());
                knob.setBounds(size.withPosition(12 + column * cell, y));
                knob.setValue(knob.proportionOfLengthToValue(proportions[column]), juce::dontSendNotification);
                addAndMakeVisible(knob);
            }
            y += size.getHeight() + 12;
        }

        const juce::Rectangle<int> switchBounds[] = {
            {12, y, 32, 32}, {82, y, 32, 32}, {152, y, 40, 31}, {222, y, 40, 31}};
        for (int index = 0; index < 4; ++index)
        {
            auto& control = *switches.add(index < 2 ? std::make_unique<ToggleButton>()
                                                    : std::unique_ptr<ToggleButton>(std::make_unique<ToggleSwitch>()));
            control.setBounds(switchBounds[index]);
            control.setToggleState(index % 2 == 1, juce::dontSendNotification);
            addAndMakeVisible(control);
        }
        y += 32 + 12;

        const float values[] = {0.0f, 0.5f, 1.0f};
        for (int column = 0; column < 3; ++column)
        {
            auto& meter = *meters.add(
                std::make_unique<MeterComponent>(utils::Angle<float>{juce::MathConstants<float>::pi / 6.0f}));
            meter.setBounds(12 + column * 110, y, 88, 39);
            meter.setValue(values[column]);
            addAndMakeVisible(meter);
        }
        setSize(12 + 5 * cell, y + 39 + 12);
    }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(juce::Colour{0xff3a3a3a});
        g.setColour(juce::Colour{0xff8a8a8a});
        for (auto* child : getChildren())
            g.fillRect(child->getBounds());
    }

    juce::OwnedArray<Slider> knobs;

private:
    juce::OwnedArray<ToggleButton> switches;
    juce::OwnedArray<MeterComponent> meters;
};

} // namespace pictures
