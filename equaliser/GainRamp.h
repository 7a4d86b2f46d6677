#pragma once

#include "equaliser/Level.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace vesk2
{

/** The ramp's step per sample as a level: 36 dB per 0.2 s at the given rate. */
utils::Level gainRampStepFor(double sampleRate) noexcept;

/** One sample of the output gain ramp: moves the gain by one step in decibels toward the target
    and lands on it once it is closer than a step. A step of 0 dB or less (a rate far beyond any
    host's) lands on the target at once rather than never getting there. */
utils::Level nextRampGain(utils::Level currentGain, float targetDecibels, float stepDecibels) noexcept;

/** Ramps the output gain toward the target over the block, one step per sample, and applies it
    to every channel. Once the ramp has settled the rest of the block takes the settled gain in
    one call, which gives the same samples as stepping on. */
void applyGainRamp(juce::AudioBuffer<double>& buffer, utils::Level& currentGain, utils::Level gainRampStep,
                   utils::Level target) noexcept;

} // namespace vesk2
