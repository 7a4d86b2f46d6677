#pragma once

#include "shell/Angle.h"
#include "shell/Bounded.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace veskPluginSuite
{

/** A needle meter: one line from a pivot below the component to the circle through the middle of its
    top edge. The background picture behind it carries the scale. Colour id 0 is the needle's colour. */
class MeterComponent : public juce::Component
{
public:
    explicit MeterComponent(utils::Angle<float> maximumAngle);

    /** Stores the value and repaints the meter, also when the value is unchanged. */
    void setValue(utils::MeterValue newValue);

    /** The needle's angle in radians from vertical, positive to the right: -max at 0, +max at 1. */
    float getNeedleAngle() const noexcept;

    void paint(juce::Graphics& g) override;

private:
    utils::MeterValue value{0.0f};
    const utils::Angle<float> maximumAngle;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MeterComponent)
};

/** The needle as paint() draws it, in the meter's own coordinates. */
juce::Line<float> calculateNeedle(const MeterComponent& meter);

} // namespace veskPluginSuite
