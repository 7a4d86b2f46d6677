#include "editor/MeterComponent.h"

#include <cmath>

namespace veskPluginSuite
{
namespace
{
// The pivot sits this far below the meter's bottom edge; the part of the needle below the edge is
// clipped away, as on a VU meter whose pivot hides behind the panel.
constexpr float pivotDepth = 47.0f;
constexpr int needleColourId = 0;
} // namespace

MeterComponent::MeterComponent(utils::Angle<float> maximumAngleToUse) : maximumAngle(maximumAngleToUse)
{
    setColour(needleColourId, juce::Colours::black);
}

void MeterComponent::setValue(utils::MeterValue newValue)
{
    value = newValue;
    repaint();
}

float MeterComponent::getNeedleAngle() const noexcept
{
    const float maximum = maximumAngle;
    return 2.0f * maximum * juce::jlimit(0.0f, 1.0f, value.get()) - maximum;
}

void MeterComponent::paint(juce::Graphics& g)
{
    g.setColour(findColour(needleColourId, false));
    g.drawLine(calculateNeedle(*this), 1.0f);
}

juce::Line<float> calculateNeedle(const MeterComponent& meter)
{
    const float angle = meter.getNeedleAngle();
    const float radius = static_cast<float>(meter.getHeight()) + pivotDepth;
    const float centre = static_cast<float>(meter.getWidth()) * 0.5f;
    return {centre, radius, centre + radius * std::sin(angle), radius - radius * std::cos(angle)};
}

} // namespace veskPluginSuite
