/*
 * Implements the key-point range. Points are kept sorted by knob position, and two free functions
 * do the piecewise-linear mapping each way, shared by the Range methods and the callbacks given to
 * JUCE. Those callbacks capture their own copy of the points, so a NormalisableRange built here
 * stays valid after its Range is destroyed.
 */
#include "shell/Range.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace vendrosil
{
namespace
{
using KeyPoints = juce::Array<Range::KeyPoint>;

// Orders by position only, which keeps the array sorted for the segment searches below.
struct ByPosition
{
    static int compareElements(const Range::KeyPoint& a, const Range::KeyPoint& b) noexcept
    {
        return a.normalisedPosition < b.normalisedPosition ? -1 : (b.normalisedPosition < a.normalisedPosition ? 1 : 0);
    }
};

// Finds the first point at or past the position and interpolates on the segment ending there, so a
// position below 0 extrapolates along the first segment. For example, with (0, 20), (0.5, 100),
// (1, 200), position 0.75 picks j = 2 and gives 100 + 100 × 0.25 / 0.5 = 150.
double normalToReal(const KeyPoints& points, double position)
{
    // Fewer than two points leave no segment; a Range always holds at least its two end points.
    if (points.size() < 2)
        return 0.0;

    for (int j = 1; j < points.size(); ++j)
    {
        if (points.getReference(j).normalisedPosition >= position)
        {
            const auto& a = points.getReference(j - 1);
            const auto& b = points.getReference(j);
            return a.realValue + (b.realValue - a.realValue) * (position - a.normalisedPosition) /
                                     (b.normalisedPosition - a.normalisedPosition);
        }
    }

    // Beyond the last point: JUCE clamps positions to 0..1 before asking, so this is only
    // reachable by a caller outside the system. Extrapolate along the last segment.
    const auto& a = points.getReference(points.size() - 2);
    const auto& b = points.getReference(points.size() - 1);
    return a.realValue + (b.realValue - a.realValue) * (position - a.normalisedPosition) /
                             (b.normalisedPosition - a.normalisedPosition);
}

// Clamps the value to the first and last real values, then interpolates on the first segment whose
// end reaches it. With the points above, 250 clamps to 200 and yields position 1.
double realToNormal(const KeyPoints& points, double value)
{
    if (points.size() < 2)
        return 0.0;

    const double first = points.getFirst().realValue;
    const double last = points.getLast().realValue;
    // Every comparison with a NaN is false, so a NaN passes through unclamped.
    value = value < first ? first : juce::jmin(value, last);

    for (int j = 1; j < points.size(); ++j)
    {
        if (points.getReference(j).realValue >= value)
        {
            const auto& a = points.getReference(j - 1);
            const auto& b = points.getReference(j);
            return a.normalisedPosition +
                   (b.normalisedPosition - a.normalisedPosition) * (value - a.realValue) / (b.realValue - a.realValue);
        }
    }

    return 0.0; // only a NaN gets here
}
} // namespace

// The range ends become the points at positions 0 and 1, so every Range has at least one segment.
Range::Range(double start, double end)
{
    keyPoints.add({0.0, start});
    keyPoints.add({1.0, end});
}

void Range::addKeyPoint(double normalised, double real)
{
    ByPosition comparator;
    keyPoints.addSorted(comparator, {normalised, real});
}

double Range::fromNormalToReal(double normalised) const { return normalToReal(keyPoints, normalised); }

double Range::fromRealToNormal(double real) const { return realToNormal(keyPoints, real); }

juce::NormalisableRange<float> Range::asNormalisableRange() const
{
    return {static_cast<float>(keyPoints.getFirst().realValue), static_cast<float>(keyPoints.getLast().realValue),
            getFromNormalToRealFunction(*this), getFromRealToNormalFunction(*this)};
}

RangeFunction getFromNormalToRealFunction(const Range& range)
{
    // The init-capture copies the point array into the callback. The start and end arguments that
    // JUCE passes are ignored because the points already hold them.
    return [points = range.getKeyPoints()](float, float, float position)
    { return static_cast<float>(normalToReal(points, static_cast<double>(position))); };
}

RangeFunction getFromRealToNormalFunction(const Range& range)
{
    return [points = range.getKeyPoints()](float, float, float value)
    { return static_cast<float>(realToNormal(points, static_cast<double>(value))); };
}

} // namespace vendrosil
