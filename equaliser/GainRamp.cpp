/*
 * Implements the output gain ramp. The step is fixed per sample rate in decibels. Each sample
 * moves the gain one step toward the target, and the block loop stops stepping as soon as the gain
 * stops changing.
 */
#include "equaliser/GainRamp.h"

#include <cmath>

namespace vesk2
{

utils::Level gainRampStepFor(double sampleRate) noexcept
{
    constexpr double rampDecibels = 36.0;
    constexpr double rampSeconds = 0.2;

    // At 48000 Hz this is 36 / 9600 = 0.00375 dB per sample, stored as a gain just above 1.
    return utils::Level::fromDecibels(static_cast<float>(rampDecibels / (rampSeconds * sampleRate)));
}

utils::Level nextRampGain(utils::Level currentGain, float targetDecibels, float stepDecibels) noexcept
{
    const float currentDecibels = currentGain.toDecibels();
    const float distance = std::abs(targetDecibels - currentDecibels);

    // The negated test also catches a NaN step. A step exactly equal to the distance still takes
    // the step and so reaches the target.
    if (stepDecibels > distance || !(stepDecibels > 0.0f))
        return utils::Level::fromDecibels(targetDecibels);

    const float newDecibels =
        targetDecibels > currentDecibels ? currentDecibels + stepDecibels : currentDecibels - stepDecibels;
    return utils::Level::fromDecibels(newDecibels);
}

void applyGainRamp(juce::AudioBuffer<double>& buffer, utils::Level& currentGain, utils::Level gainRampStep,
                   utils::Level target) noexcept
{
    const float targetDecibels = target.toDecibels();
    // Turns the step back into decibels for the per-sample loop, so 6 dB takes 1600 samples at
    // 48000 Hz from any starting gain.
    const float stepDecibels = 20.0f * std::log10(gainRampStep.toGain());
    const int numSamples = buffer.getNumSamples();

    for (int i = 0; i < numSamples; ++i)
    {
        const auto next = nextRampGain(currentGain, targetDecibels, stepDecibels);

        // The step depends only on the current gain and the target, so a gain that maps onto
        // itself stays put for every later sample of the block.
        if (next == currentGain)
        {
            buffer.applyGain(i, numSamples - i, static_cast<double>(currentGain.toGain()));
            return;
        }

        currentGain = next;
        buffer.applyGain(i, 1, static_cast<double>(currentGain.toGain()));
    }
}

} // namespace vesk2
