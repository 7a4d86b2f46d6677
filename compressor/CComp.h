#pragma once

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

namespace vesk3
{

/** Ratio break points of the ratio control. */
inline constexpr std::array<double, 6> ratioP{1.5, 2.0, 3.0, 5.0, 10.0, 50.0};
/** Detector bias V in dB at the first five break points. */
inline constexpr std::array<double, 5> ratioV{0.0, 1.0, 1.5, 1.55, 2.0};
/** Control gain G at each break point. */
inline constexpr std::array<double, 6> ratioG{0.9, 1.24, 1.42, 1.51, 1.59, 1.63};

/** Segment 1..5 of the ratio among the break points; a NaN ratio falls into segment 1. */
int computeRatio(double ratio, const std::array<double, 6>& breakPoints) noexcept;

/** Position 0..1 of the logarithmic attack pot for an attack setting. */
float computeAttack(double attack) noexcept;

double computeRatioBias(double ratio) noexcept;
double computeRelease(double release, double sampleRate) noexcept;
double computeThreshold(double thresholdDb) noexcept;
double computeTop(double sampleRate) noexcept;
double computeBottom(double sampleRate) noexcept;

/** Pole of the RC attack smoother, worked out in single precision as the circuit model was tuned. */
float computePole(double ratio, double attack, double sampleRate) noexcept;

/** Detector factor 10^(-V/20) of the ratio bias V. */
double computeBias(double ratio) noexcept;

/** Control gain G of the gain law at a ratio. */
double computeGain(double ratio) noexcept;

//==============================================================================
// Per-sample helpers: inline, since the sample loop calls each of them once per frame.

namespace detail
{
/** One ramp step: snap once within the tolerance, otherwise move one step toward the target. */
inline double rampStep(double target, double current, double step, double tolerance) noexcept
{
    if (std::abs(current - target) < tolerance)
        return target;

    return target > current ? current + step : current - step;
}
} // namespace detail

/** The pair (linear gain, new current dB) after one step of the input-gain ramp. */
inline std::pair<double, double> computeInterpolatedGain(double target, double current, double step) noexcept
{
    const double next = detail::rampStep(target, current, step, 0.1);
    return {std::pow(10.0, next / 20.0), next};
}

/** The pair (linear gain, new current dB) after one step of the make-up ramp. */
inline std::pair<double, double> interpolateMakeupGain(double target, double current, double step) noexcept
{
    return computeInterpolatedGain(target, current, step);
}

/** The new current blend after one ramp step. */
inline double interpolateBlend(double target, double current, double step) noexcept
{
    return detail::rampStep(target, current, step, 0.001);
}

/** When enabled, the pair (signed larger of a and b, running peak raised to it). A NaN sample is
    passed over and never raises the peak. */
inline std::optional<std::pair<double, double>> computePeak(bool enabled, double a, double b, double peak) noexcept
{
    if (!enabled)
        return std::nullopt;

    const double larger = (b > a || std::isnan(a)) ? b : a;
    return std::pair<double, double>{larger, larger > peak ? larger : peak};
}

/** Detector value: the side value, or the louder channel. A channel that is not finite is passed
    over, so a stray NaN or infinity from the host never lands in the release states. */
inline double computeSample(double left, double right, double side, bool useSide) noexcept
{
    if (useSide)
        return side;

    const double l = std::isfinite(left) ? std::abs(left) : 0.0;
    const double r = std::isfinite(right) ? std::abs(right) : 0.0;
    return l > r ? l : r;
}

/** The sample itself, or the smallest normal float when it is 0, so that g * z / z stays defined. */
inline double computeOriginalSample(double x) noexcept { return x == 0.0 ? 1.1754943508222875e-38 : x; }

/** Soft-knee control curve c <= 0 in the log-gain domain. */
inline double preprocessSample(double detector, double thresholdFactor, double ratioBiasFactor) noexcept
{
    const double x = thresholdFactor * ratioBiasFactor * std::abs(detector);

    // The curve is positive (so c is 0) well past this point; skipping the logarithm here gives the
    // same result for the quiet passages that make up most of any signal.
    if (x < 0.001)
        return 0.0;

    const double curve = -0.138627144172033 * x -
                         0.640469614319393 * std::log(5.26701272074567 * x + 0.0178615460309078) - 2.38714128109653;
    return curve < 0.0 ? curve : 0.0;
}

/** The smaller of |gain * sample / sample| and the running minimum; a NaN never lowers it. */
inline double computeGainReduction(double gain, double sample, double minimum) noexcept
{
    const double value = std::abs(gain * sample / sample);
    return value < minimum ? value : minimum;
}

/** The output pair for the dry pair, the wet pair after the input gain, the total gain and the blend. */
inline std::pair<double, double> processBlend(double dryLeft, double dryRight, double wetLeft, double wetRight,
                                              double gain, double blend) noexcept
{
    if (blend == 0.0)
        return {dryLeft, dryRight};

    if (!(blend <= 1.0))
        return {0.0, 0.0};

    const double wetGain = blend * gain;
    const double dryGain = 1.0 - blend;
    return {wetGain * wetLeft + dryGain * dryLeft, wetGain * wetRight + dryGain * dryRight};
}

//==============================================================================
/** Model of an analogue compressor circuit working on a stereo pair with one gain.

    Settings may be written from any thread while ProcessAudio runs: each is an atomic, read once
    per ProcessAudio call. A setter only stores and marks the settings changed; the coefficients
    are worked out from the settings by the thread that runs ProcessAudio, at the start of the next
    call, so two threads changing settings at once can never leave a mix of both results behind.
    Coefficients, ramps, states and meter fields belong to the thread that runs ProcessAudio.
*/
class CComp
{
public:
    CComp() noexcept;

    void SetSampleRate(double sampleRate) noexcept;

    void SetThreshold(double threshold) noexcept;
    void SetRatio(double ratio) noexcept;
    void SetAttack(double attack) noexcept;
    void SetRelease(double release) noexcept;
    void SetMakeUp(double makeUp) noexcept;
    void SetAuto(bool autoRelease) noexcept;

    void SetBypass(bool bypass) noexcept;
    void SetInGain(double inGain) noexcept;
    void SetBlend(double blend) noexcept;
    void SetInOut(bool meterOutput) noexcept;

    /** Works the coefficients out from the settings now; on the thread that runs ProcessAudio
        (or before any audio runs). */
    void CalculateCoefficients() noexcept;

    /** Compresses channels[0] and channels[1] in place. When side is not null it supplies one
        detector value per sample instead of the two channels. */
    void ProcessAudio(double** channels, double* side, long numSamples) noexcept;

    /** The per-sample meter step, ticking every 1024 samples. */
    void UpdateMeter() noexcept;

    /** The smallest gain since the last call; restarts the tracking at 1. */
    double GetGainReduction() noexcept;

    double GetGainValueForGUI() const noexcept { return mGainValueForGUI; }
    double GetGainReductionValueForGUI() const noexcept { return mGainReductionValueForGUI; }

    bool HasChanged(double threshold, double ratio, double attack, double release, double makeUp,
                    bool autoRelease) const noexcept;
    void Update(double threshold, double ratio, double attack, double release, double makeUp, bool autoRelease,
                bool force) noexcept;

    static constexpr int32_t meterTickSamples = 1024;

private:
    template<typename T>
    using Shared = std::atomic<T>;

    static constexpr auto relaxed = std::memory_order_relaxed;

    /** Stores the value and marks the settings changed when it differs (NaN always differs). */
    void setAndMarkChanged(Shared<double>& field, double value) noexcept;

    /** Tells the next ProcessAudio call to work the coefficients out again. Released after the
        settings are stored, so whoever takes the mark also sees them. */
    void markChanged() noexcept { mSettingsChanged.store(true, std::memory_order_release); }

    // Settings.
    Shared<bool> mBypass{false};
    Shared<double> mSampleRate{0.0};
    Shared<double> mThreshold{-10.0};
    Shared<double> mRatio{1.5};
    Shared<double> mAttack{0.0};
    Shared<double> mRelease{0.1};
    Shared<double> mMakeUp{0.0};
    Shared<bool> mAuto{false};
    Shared<bool> mInOut{true};

    double mMinGain = 1.0;
    Shared<double> mInGain{0.0};
    double mInGainCurrent = 0.0;
    Shared<double> mBlend{0.5};
    double mBlendCurrent = 0.5;
    double mMakeUpCurrent = 0.0;

    // Meter and control states.
    double mPeak = 0.0;
    double mEnvelope = 0.0;
    int32_t mMeterCounter = 0;
    double mAutoFast = 0.0;
    double mAutoSlow = 0.0;
    double mReleaseState = 0.0;
    double mAttackState = 0.0;

    // Coefficients, filled by CalculateCoefficients.
    double mRatioGain = 0.0;
    double mAttackB0 = 0.0;
    double mAttackA1 = 0.0;
    double mReleaseCoef = 0.0;
    double mBottom = 0.0;
    double mTop = 0.0;
    double mRatioBias = 0.0;
    double mThresholdFactor = 0.0;

    double mGainValueForGUI = 0.0;
    // Reads "no gain reduction" until the first meter tick has measured something.
    double mGainReductionValueForGUI = 1.0;

    // Set by every setter that changes a coefficient's input, taken by ProcessAudio.
    Shared<bool> mSettingsChanged{false};
};

} // namespace vesk3
