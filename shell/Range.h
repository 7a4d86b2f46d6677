#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace vendrosil
{

/** A parameter range given as key points (knob position, real value), mapped piecewise
    linearly between them. Positions and values must both increase strictly. */
class Range
{
public:
    struct KeyPoint
    {
        double normalisedPosition;
        double realValue;
    };

    Range(double start, double end);

    void addKeyPoint(double normalised, double real);

    double fromNormalToReal(double normalised) const;
    double fromRealToNormal(double real) const;

    juce::NormalisableRange<float> asNormalisableRange() const;

    const juce::Array<KeyPoint>& getKeyPoints() const noexcept { return keyPoints; }

private:
    juce::Array<KeyPoint> keyPoints;
};

using RangeFunction = std::function<float(float, float, float)>;

RangeFunction getFromNormalToRealFunction(const Range& range);
RangeFunction getFromRealToNormalFunction(const Range& range);

} // namespace vendrosil
