#pragma once

#include <iosfwd>

namespace utils
{

/** A linear gain (1.0 is 0 dB) in single precision, with the decibel rules the equaliser uses
    everywhere: -128 dB is the floor of every decibel value and stands for silence. */
class Level
{
public:
    static constexpr float floorDecibels = -128.0f;

    constexpr Level(float gainToUse) noexcept : gain(gainToUse) {}

    /** 10^(dB / 20), worked out in double precision; -128 dB and below give silence. */
    static Level fromDecibels(float decibels) noexcept;

    constexpr float toGain() const noexcept { return gain; }

    /** 20 log10(gain), never below -128 dB; a gain of 0 or below is -128 dB. */
    float toDecibels() const noexcept;

    constexpr bool operator==(const Level& other) const noexcept { return gain == other.gain; }
    constexpr bool operator!=(const Level& other) const noexcept { return gain != other.gain; }
    constexpr bool operator>(const Level& other) const noexcept { return gain > other.gain; }
    constexpr bool operator>=(const Level& other) const noexcept { return gain >= other.gain; }
    constexpr bool operator<(const Level& other) const noexcept { return gain < other.gain; }
    constexpr bool operator<=(const Level& other) const noexcept { return gain <= other.gain; }

    Level& operator*=(float factor) noexcept
    {
        gain *= factor;
        return *this;
    }

    constexpr Level operator*(float factor) const noexcept { return Level{gain * factor}; }

    /** Compares linear gains, so the tolerance is a gain difference, not decibels. */
    bool isApproximatelyEqualTo(const Level& other, float tolerance) const noexcept;

private:
    float gain;
};

/** A value in decibels. */
struct Decibels
{
    double value = 0.0;
};

/** Writes the level as its decibel value and its gain, e.g. "0dB (1)". */
std::ostream& operator<<(std::ostream& stream, const Level& level);

/** Writes the level that the decibel value stands for, as a Level writes itself. */
std::ostream& operator<<(std::ostream& stream, const Decibels& decibels);

} // namespace utils
