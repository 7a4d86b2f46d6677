/*
 * Works out a stereo compressor's filter and gain coefficients from settings held in shared
 * atomics, then applies them sample by sample. Setters store a value and mark the settings
 * changed; ProcessAudio recomputes the coefficients on its own thread when the mark is set, then
 * passes each sample through input gain, a detector, a release stage (one decaying state or a
 * fast/slow pair), a one-pole attack filter, an exp2 gain law, make-up gain and a dry/wet blend.
 * Filter states and ramp positions live in members between calls, and UpdateMeter turns the
 * collected peak and minimum gain into GUI values once every meterTickSamples samples.
 */
#include "compressor/CComp.h"

#include <algorithm>
#include <tuple>

namespace vesk3
{
namespace
{
/** Position of the ratio inside its segment: 0 at the lower break point, 1 at the upper one. */
double ratioFraction(double ratio, int segment) noexcept
{
    const auto index = static_cast<size_t>(segment);
    // segment must be at least 1, since index - 1 is read. A ratio below ratioP[0] or above
    // ratioP[5] gives a fraction outside 0..1, so interpolate extrapolates.
    return (ratio - ratioP[index - 1]) / (ratioP[index] - ratioP[index - 1]);
}

template<size_t Size>
double interpolate(const std::array<double, Size>& table, int segment, double fraction) noexcept
{
    const auto index = static_cast<size_t>(segment);
    // With fraction 0.25 this gives 0.75 * table[index - 1] + 0.25 * table[index].
    return (1.0 - fraction) * table[index - 1] + fraction * table[index];
}
} // namespace

int computeRatio(double ratio, const std::array<double, 6>& breakPoints) noexcept
{
    // The loop does not stop early, so the result is one more than the last of points 1..4 that
    // the ratio exceeds, from 1 to 5. Points 0 and 5 are only used by ratioFraction. For example,
    // a ratio above point 2 but not above point 3 gives segment 3.
    int segment = 1;

    // Each test asks "greater than", so a NaN ratio stays in the first segment.
    for (size_t point = 1; point <= 4; ++point)
        if (ratio > breakPoints[point])
            segment = static_cast<int>(point) + 1;

    return segment;
}

float computeAttack(double attack) noexcept
{
    const auto a = static_cast<float>(attack);

    // The three pieces join without steps: 0.2 * 0.5 = 0.1 = 1.6 * 0.5 - 0.7, and 1.6 * 0.75 - 0.7
    // = 0.5 = 2 * 0.75 - 1. The top reaches 1.0 at attack 1.
    if (attack < 0.5)
        return 0.2f * a;

    if (attack < 0.75)
        return 1.6f * a - 0.7f;

    return 2.0f * a - 1.0f;
}

// Only computeBias uses this cap; computeGain and computePole use the ratio uncapped.
double computeRatioBias(double ratio) noexcept { return std::min(ratio, 10.0); }

double computeRelease(double release, double sampleRate) noexcept
{
    // 22 kOhm plus a linear 470 kOhm pot on 4.7 uF.
    const double resistance = (release - 0.1) / 3.9 * 470000.0 + 22000.0;
    // The time constant is resistance times 4.7e-6. Release 0.1 gives 22 kOhm, about 0.103 s;
    // release 4.0 gives 492 kOhm, about 2.31 s. The per-sample decay is exp(-1 / (tau *
    // sampleRate)).
    return std::exp(-1.0 / (resistance * 4.7e-06 * sampleRate));
}

// A threshold of -50 dB gives 1.0 and -30 dB gives 0.1, so a higher threshold gives a smaller
// factor.
double computeThreshold(double thresholdDb) noexcept { return std::pow(10.0, (thresholdDb + 50.0) / -20.0); }

// A 30 ms time constant; at 48 kHz this is exp(-1/1440), the share the fast part keeps each
// sample.
double computeTop(double sampleRate) noexcept { return std::exp(-1.0 / (sampleRate * 0.03)); }

// A 740 ms time constant, given as the fraction of the gap covered per sample rather than the
// share kept.
double computeBottom(double sampleRate) noexcept { return 1.0 - std::exp(-1.0 / (sampleRate * 0.74)); }

float computePole(double ratio, double attack, double sampleRate) noexcept
{
    const float pot = computeAttack(attack);

    const int segment = computeRatio(ratio, ratioP);
    // A ratio on a break point maps to whole kilohms. Segment 2 at fraction 0.5 gives 2500 Ohm,
    // which in parallel with 1505 Ohm is about 939 Ohm, before the pot's part is added.
    const auto ratioResistance = static_cast<float>(segment + ratioFraction(ratio, segment)) * 1000.0f;

    // The ratio resistor in parallel with 1505 Ohm, in series with the 470 kOhm attack pot, on 150 nF.
    const float resistance = ratioResistance * 1505.0f / (ratioResistance + 1505.0f) + pot * 470000.0f;
    const float tau = resistance * 1.5e-7f;
    // The time constant in seconds becomes a pole per sample; a lower sample rate gives a smaller
    // pole and so a faster filter per sample.
    return std::exp(-1.0f / tau / static_cast<float>(sampleRate));
}

double computeBias(double ratio) noexcept
{
    const double r = computeRatioBias(ratio);

    // The bias table stops at 10:1, so only the first four segments take part.
    int segment = 1;
    // Testing only points 1..3 keeps the segment from 1 to 4, so only ratioV entries 0..4 are
    // read.
    for (size_t point = 1; point <= 3; ++point)
        if (r > ratioP[point])
            segment = static_cast<int>(point) + 1;

    const double bias = interpolate(ratioV, segment, ratioFraction(r, segment));
    // The table value is in negative decibels: a value of 6 gives 10^(-0.3), about 0.501.
    return std::pow(10.0, bias / -20.0);
}

double computeGain(double ratio) noexcept
{
    const int segment = computeRatio(ratio, ratioP);
    return interpolate(ratioG, segment, ratioFraction(ratio, segment));
}

//==============================================================================
CComp::CComp() noexcept { CalculateCoefficients(); }

void CComp::SetSampleRate(double sampleRate) noexcept
{
    // Unlike the other setters, this marks a change even when the rate is the same.
    mSampleRate.store(sampleRate, relaxed);
    markChanged();
}

void CComp::setAndMarkChanged(Shared<double>& field, double value) noexcept
{
    // An equal value leaves the mark alone, so repeating a setting costs no recompute. A NaN never
    // compares equal and marks every time.
    if (field.load(relaxed) == value)
        return;

    field.store(value, relaxed);
    markChanged();
}

void CComp::SetThreshold(double threshold) noexcept { setAndMarkChanged(mThreshold, threshold); }
void CComp::SetRatio(double ratio) noexcept { setAndMarkChanged(mRatio, ratio); }
void CComp::SetAttack(double attack) noexcept { setAndMarkChanged(mAttack, attack); }
void CComp::SetRelease(double release) noexcept { setAndMarkChanged(mRelease, release); }
void CComp::SetMakeUp(double makeUp) noexcept { setAndMarkChanged(mMakeUp, makeUp); }

void CComp::SetAuto(bool autoRelease) noexcept
{
    if (mAuto.load(relaxed) == autoRelease)
        return;

    mAuto.store(autoRelease, relaxed);
    markChanged();
}

// These four settings feed no coefficient. ProcessAudio reads them directly at the start of each
// call, so they need no mark.
void CComp::SetBypass(bool bypass) noexcept { mBypass.store(bypass, relaxed); }
void CComp::SetInGain(double inGain) noexcept { mInGain.store(inGain, relaxed); }
void CComp::SetBlend(double blend) noexcept { mBlend.store(blend, relaxed); }
void CComp::SetInOut(bool meterOutput) noexcept { mInOut.store(meterOutput, relaxed); }

void CComp::CalculateCoefficients() noexcept
{
    const double sampleRate = mSampleRate.load(relaxed);
    const double ratio = mRatio.load(relaxed);

    const auto pole = static_cast<double>(computePole(ratio, mAttack.load(relaxed), sampleRate));
    // With b0 = 1 - pole and a1 = -pole, the filter in ProcessAudio is state = (1 - pole) * input
    // + pole * state, which has a gain of one for a steady input.
    mAttackB0 = 1.0 - pole;
    mAttackA1 = -pole;
    mRatioGain = computeGain(ratio);
    mRatioBias = computeBias(ratio);
    mThresholdFactor = computeThreshold(mThreshold.load(relaxed));
    mReleaseCoef = computeRelease(mRelease.load(relaxed), sampleRate);
    mTop = computeTop(sampleRate);
    mBottom = computeBottom(sampleRate);
}

bool CComp::HasChanged(double threshold, double ratio, double attack, double release, double makeUp,
                       bool autoRelease) const noexcept
{
    // The comparison is exact, and any NaN argument counts as a change.
    return !(threshold == mThreshold.load(relaxed) && ratio == mRatio.load(relaxed) &&
             attack == mAttack.load(relaxed) && release == mRelease.load(relaxed) && makeUp == mMakeUp.load(relaxed) &&
             autoRelease == mAuto.load(relaxed));
}

void CComp::Update(double threshold, double ratio, double attack, double release, double makeUp, bool autoRelease,
                   bool force) noexcept
{
    // force recomputes the coefficients even when all six values are equal to those stored.
    if (!force && !HasChanged(threshold, ratio, attack, release, makeUp, autoRelease))
        return;

    mThreshold.store(threshold, relaxed);
    mRatio.store(ratio, relaxed);
    mAttack.store(attack, relaxed);
    mRelease.store(release, relaxed);
    mMakeUp.store(makeUp, relaxed);
    mAuto.store(autoRelease, relaxed);
    markChanged();
}

//==============================================================================
void CComp::ProcessAudio(double** channels, double* side, long numSamples) noexcept
{
    // When bypassed, the buffer, the filter states and the ramps are left as they are, and a
    // pending mark stays set until the next call that is not bypassed.
    if (mBypass.load(relaxed) || numSamples <= 0)
        return;

    // Coefficients are worked out here, on this thread, from whatever settings are stored now; a
    // setter that runs meanwhile marks them changed again for the next call.
    if (mSettingsChanged.exchange(false, std::memory_order_acquire))
        CalculateCoefficients();

    // Settings are taken once per call, so a change made by another thread lands at the next call.
    const double sampleRate = mSampleRate.load(relaxed);
    // Ramp steps are given per second and divided by the rate: at 48 kHz the gain step is 0.00375
    // a sample and the blend step is about 0.000104.
    const double gainStep = 180.0 / sampleRate;
    const double blendStep = 5.0 / sampleRate;

    const double inGainTarget = mInGain.load(relaxed);
    const double makeUpTarget = mMakeUp.load(relaxed);
    const double blendTarget = mBlend.load(relaxed);
    const bool autoRelease = mAuto.load(relaxed);
    const bool meterOutput = mInOut.load(relaxed);

    const double attackB0 = mAttackB0;
    const double attackA1 = mAttackA1;
    const double ratioGain = mRatioGain;
    const double ratioBias = mRatioBias;
    const double thresholdFactor = mThresholdFactor;
    const double releaseCoef = mReleaseCoef;
    const double top = mTop;
    const double bottom = mBottom;

    double inGainCurrent = mInGainCurrent;
    double makeUpCurrent = mMakeUpCurrent;
    double blendCurrent = mBlendCurrent;

    // A ramp that has arrived keeps its linear gain: the power of ten is only worked out again
    // while the ramp moves, which gives the same value as evaluating it for every sample.
    double inGain = std::pow(10.0, inGainCurrent / 20.0);
    double makeUpGain = std::pow(10.0, makeUpCurrent / 20.0);

    double autoFast = mAutoFast;
    double autoSlow = mAutoSlow;
    double releaseState = mReleaseState;
    double attackState = mAttackState;

    // The caller must pass at least two channel buffers of numSamples each.
    double* const left = channels[0];
    double* const right = channels[1];

    for (long i = 0; i < numSamples; ++i)
    {
        if (inGainCurrent != inGainTarget)
            std::tie(inGain, inGainCurrent) = computeInterpolatedGain(inGainTarget, inGainCurrent, gainStep);

        const double dryLeft = left[i];
        const double dryRight = right[i];
        const double wetLeft = dryLeft * inGain;
        const double wetRight = dryRight * inGain;

        if (!meterOutput)
            mPeak = computePeak(true, wetLeft, wetRight, mPeak)->second;

        // A null side buffer gives the detector 0.0 and false in place of a side sample.
        const double detector = computeSample(wetLeft, wetRight, side != nullptr ? side[i] : 0.0, side != nullptr);
        const double control = preprocessSample(detector, thresholdFactor, ratioBias);

        double released = 0.0;
        if (autoRelease)
        {
            if (autoFast + autoSlow > control)
            {
                // Follow a deeper reduction at once; the slow part charges toward most of it.
                autoSlow = autoSlow + bottom * (0.789 * control - autoSlow);
                // The sum of the two parts equals control exactly. With bottom 0.01, control 0.5
                // and slow 0, slow becomes 0.003945 and fast 0.496055.
                autoFast = control - autoSlow;
            }
            else
            {
                // The fast part hands what it loses to the slow part, so the sum recovers slowly.
                const double fast = autoFast;
                // Adding both lines gives a new sum of fast + (1 - bottom) * slow, so the sum
                // falls only by bottom * slow each sample.
                autoSlow = (1.0 - top) * fast + (1.0 - bottom) * autoSlow;
                autoFast = top * fast;
            }
            released = autoFast + autoSlow;
        }
        else
        {
            // While control stays above the state, the state is multiplied by releaseCoef and
            // moves toward zero; otherwise it jumps straight to control.
            releaseState = control > releaseState ? releaseState * releaseCoef : control;
            released = releaseState;
        }

        attackState = attackB0 * released - attackA1 * attackState;

        const double exponent = attackState * ratioGain * 1.77 + 0.06;
        // Gain never exceeds 1: an exponent of -1 gives 0.5, about -6 dB, and any exponent of 0 or
        // above gives no reduction.
        const double gain = exponent < 0.0 ? std::exp2(exponent) : 1.0;

        // mMinGain collects the lowest gain over the meter window, until GetGainReduction resets
        // it.
        mMinGain = computeGainReduction(gain, computeOriginalSample(wetLeft), mMinGain);

        if (makeUpCurrent != makeUpTarget)
            std::tie(makeUpGain, makeUpCurrent) = interpolateMakeupGain(makeUpTarget, makeUpCurrent, gainStep);

        // Unlike the two gains, the blend ramp is called on every sample, even once it has
        // arrived.
        blendCurrent = interpolateBlend(blendTarget, blendCurrent, blendStep);

        const auto [outLeft, outRight] =
            processBlend(dryLeft, dryRight, wetLeft, wetRight, gain * makeUpGain, blendCurrent);
        left[i] = outLeft;
        right[i] = outRight;

        if (meterOutput)
            mPeak = computePeak(true, outLeft, outRight, mPeak)->second;

        UpdateMeter();
    }

    // The states are written back so that the next block carries on the ramps and filters without
    // a jump.
    mInGainCurrent = inGainCurrent;
    mMakeUpCurrent = makeUpCurrent;
    mBlendCurrent = blendCurrent;
    mAutoFast = autoFast;
    mAutoSlow = autoSlow;
    mReleaseState = releaseState;
    mAttackState = attackState;
}

void CComp::UpdateMeter() noexcept
{
    if (mPeak > 1.0)
        mPeak = 1.0;
    if (mEnvelope > 1.0)
        mEnvelope = 1.0;

    // The envelope and the GUI values change only once every meterTickSamples samples; between
    // ticks only the clamps run.
    if (++mMeterCounter < meterTickSamples)
        return;

    if (mPeak > mEnvelope)
        mEnvelope = mPeak;
    else
        mEnvelope = std::max(mEnvelope - 0.075 * (mEnvelope - mPeak), 0.0001);

    const double gainReduction = GetGainReduction();
    // The scale maps 0 dB to 1 and -60 dB to 0; the reduction scale below maps -20 dB to 0.
    mGainValueForGUI = 20.0 * std::log10(mEnvelope) / 60.0 + 1.0;
    mGainReductionValueForGUI = 20.0 * std::log10(gainReduction) / 20.0 + 1.0;

    // The peak is cleared so that the next window starts fresh.
    mPeak = 0.0;
    mMeterCounter = 0;
}

double CComp::GetGainReduction() noexcept
{
    const double minimum = mMinGain;
    // Reading resets the value to 1.0, so each call reports the lowest gain since the previous
    // call, whoever that caller was.
    mMinGain = 1.0;
    return minimum;
}

} // namespace vesk3
