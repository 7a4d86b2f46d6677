/*
 * Converts between linear gain and decibels around the -128 dB floor, and writes levels to
 * streams.
 */
#include "equaliser/Level.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace utils
{

Level Level::fromDecibels(float decibels) noexcept
{
    // A NaN fails this test and, like exactly -128 dB, gives silence; -6.02 dB gives about 0.5.
    if (decibels > floorDecibels)
        return Level{static_cast<float>(std::pow(10.0, decibels * 0.05))};

    return Level{0.0f};
}

float Level::toDecibels() const noexcept
{
    // A NaN gain also fails this test and reads as the floor.
    if (gain > 0.0f)
        return std::max(20.0f * std::log10(gain), floorDecibels);

    return floorDecibels;
}

bool Level::isApproximatelyEqualTo(const Level& other, float tolerance) const noexcept
{
    return std::abs(gain - other.gain) <= tolerance;
}

std::ostream& operator<<(std::ostream& stream, const Level& level)
{
    return stream << level.toDecibels() << "dB (" << level.toGain() << ")";
}

std::ostream& operator<<(std::ostream& stream, const Decibels& decibels)
{
    return stream << Level::fromDecibels(static_cast<float>(decibels.value));
}

} // namespace utils
