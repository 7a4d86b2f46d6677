// The gain computer measured by running signal through it: steady-state gains, knee, ramps,
// release behaviour, meters, bypass and awkward samples.

#include "compressor/CComp.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <random>
#include <thread>
#include <vector>

using vesk3::CComp;

namespace
{
// Used where a test feeds samples or settings that are not numbers, to check that they neither
// spread into later output nor stop processing.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// Defaults shared by every test that passes {} or a fresh Settings: 48 kHz, -10 dB threshold,
// 1.5:1, attack 0, release 0.1 in manual mode, no input gain or make-up, full blend and the meter
// on the output.
struct Settings
{
    double sampleRate = 48000.0;
    double threshold = -10.0;
    double ratio = 1.5;
    double attack = 0.0;
    double release = 0.1;
    bool autoRelease = false;
    double inGain = 0.0;
    double makeUp = 0.0;
    double blend = 1.0;
    bool meterOutput = true;
};

// Pushes every field through its setter, with the sample rate set before the time settings; tests
// that need a ramp to start from its initial value call the setters themselves instead.
void apply(CComp& comp, const Settings& s)
{
    comp.SetSampleRate(s.sampleRate);
    comp.SetThreshold(s.threshold);
    comp.SetRatio(s.ratio);
    comp.SetAttack(s.attack);
    comp.SetRelease(s.release);
    comp.SetAuto(s.autoRelease);
    comp.SetInGain(s.inGain);
    comp.SetMakeUp(s.makeUp);
    comp.SetBlend(s.blend);
    comp.SetInOut(s.meterOutput);
}

/** Two channels and an optional side-chain, run through ProcessAudio in one call. */
struct Block
{
    // An empty side vector means no side-chain: process passes nullptr, and the compressor then
    // reacts to the channels themselves.
    std::vector<double> left, right, side;

    static Block constant(int length, double l, double r)
    {
        return {std::vector<double>(size_t(length), l), std::vector<double>(size_t(length), r), {}};
    }

    // Sizes the side-chain to the left channel, so call it after the channels exist; a value of 0
    // keeps the detector at rest however loud the channels are.
    Block& withSide(double value)
    {
        side.assign(left.size(), value);
        return *this;
    }

    // Left and right must be the same length, because the count passed to ProcessAudio is taken
    // from the left channel alone; the samples are changed in place.
    void process(CComp& comp)
    {
        double* channels[] = {left.data(), right.data()};
        comp.ProcessAudio(channels, side.empty() ? nullptr : side.data(), static_cast<long>(left.size()));
    }
};

/** Lets the input-gain, make-up and blend ramps arrive without touching the control states: the
    side-chain holds the detector at 0 and the channels carry silence. */
void settleRamps(CComp& comp, double seconds = 0.5)
{
    // The length always assumes 48 kHz, so at 44100 Hz the default 0.5 s is 24000 samples, about
    // 0.54 s of real time.
    auto silence = Block::constant(int(seconds * 48000.0), 0.0, 0.0).withSide(0.0);
    silence.process(comp);
}

// Returns the compressor so that a call can be nested straight into steadyGain(settled(comp, s),
// level).
CComp& settled(CComp& comp, const Settings& s, double seconds = 0.5)
{
    apply(comp, s);
    settleRamps(comp, seconds);
    return comp;
}

/** Linear gain applied to the last sample of a constant stereo signal after the given time. */
double steadyGain(CComp& comp, double level, double seconds = 2.0)
{
    // At the default 2 s this is 96000 samples, long enough for attack and release to finish; the
    // level must not be 0 because it divides the result.
    auto block = Block::constant(int(seconds * 48000.0), level, level);
    block.process(comp);
    return block.left.back() / level;
}

/** Control value that the gain law turned into g (valid while g < 1). */
double controlFromGain(double gain, double ratioGain) { return (std::log2(gain) - 0.06) / (1.77 * ratioGain); }
} // namespace

//==============================================================================
TEST(CCompFormulas, RatioTablesInterpolateInsideTheirSegment)
{
    // segment is the table index computeRatio returns, gain the value G of computeGain, and biasDb
    // the detector bias in dB, which computeBias returns as a linear factor.
    struct Case
    {
        double ratio;
        int segment;
        double gain;
        double biasDb;
    };
    // The last row lies below the table, so the first segment's line is extended downwards: G =
    // 0.56 and a bias of -1 dB, which is a linear factor of 10^(1/20) = 1.122.
    const Case cases[] = {
        {1.5, 1, 0.9, 0.0},     {2.0, 1, 1.24, 1.0},        {2.5, 2, 1.33, 1.25},
        {4.0, 3, 1.465, 1.525}, {10.0, 4, 1.59, 2.0},       {30.0, 5, 1.61, 2.0},
        {50.0, 5, 1.63, 2.0},   {1.0, 1, 0.9 - 0.34, -1.0}, // below the range the first segment extrapolates
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.ratio);
        EXPECT_EQ(vesk3::computeRatio(c.ratio, vesk3::ratioP), c.segment);
        EXPECT_NEAR(vesk3::computeGain(c.ratio), c.gain, 1e-12);
        EXPECT_NEAR(vesk3::computeBias(c.ratio), std::pow(10.0, -c.biasDb / 20.0), 1e-12);
    }

    // A ratio that is not a number falls into the first segment instead of an undefined index.
    EXPECT_EQ(vesk3::computeRatio(notANumber, vesk3::ratioP), 1);
}

TEST(CCompFormulas, TimeConstantsOfTheModelledCircuit)
{
    // Recovers the time constant of a one-pole coefficient c as tau = -1 / (ln c * fs), so that
    // the circuit values can be checked in seconds.
    const auto timeConstant = [](double coefficient, double sampleRate)
    { return -1.0 / std::log(coefficient) / sampleRate; };

    // Manual release: 22 kOhm plus the linear 470 kOhm pot on 4.7 uF.
    EXPECT_NEAR(timeConstant(vesk3::computeRelease(0.1, 44100.0), 44100.0), 0.1034, 5e-5);
    // The three values fit 4.7 uF times (22 kOhm + p * 470 kOhm) with p = (release - 0.1) / 3.9:
    // release 1 gives p = 0.2308, about 130.5 kOhm, and 0.6132 s.
    EXPECT_NEAR(timeConstant(vesk3::computeRelease(1.0, 44100.0), 44100.0), 0.6132, 5e-5);
    EXPECT_NEAR(timeConstant(vesk3::computeRelease(4.0, 44100.0), 44100.0), 2.3124, 5e-5);

    // computeTop gives the coefficient itself, while computeBottom gives one minus it, which is
    // why the second call subtracts from 1 first.
    EXPECT_NEAR(timeConstant(vesk3::computeTop(48000.0), 48000.0), 0.03, 1e-9);
    EXPECT_NEAR(timeConstant(1.0 - vesk3::computeBottom(48000.0), 48000.0), 0.74, 1e-9);

    // Attack pole at 44100 Hz over the pot's logarithmic taper.
    EXPECT_NEAR(vesk3::computePole(1.5, 0.0, 44100.0), 0.7775, 5e-5);
    // The pole rises steeply over the first half of the attack range and only slightly over the
    // second, which is what the logarithmic taper does.
    EXPECT_NEAR(vesk3::computePole(1.5, 0.5, 44100.0), 0.99683, 5e-6);
    EXPECT_NEAR(vesk3::computePole(1.5, 1.0, 44100.0), 0.99968, 5e-6);
    EXPECT_FLOAT_EQ(vesk3::computeAttack(0.5), 0.1f);
    EXPECT_FLOAT_EQ(vesk3::computeAttack(0.75), 0.5f);

    // Each 20 dB of threshold is a factor of ten the other way: 10^((-50 - t) / 20), so -10 dB
    // gives 10^(-2) = 0.01.
    EXPECT_DOUBLE_EQ(vesk3::computeThreshold(-50.0), 1.0);
    EXPECT_DOUBLE_EQ(vesk3::computeThreshold(-10.0), 0.01);
}

TEST(CCompFormulas, SampleRateZeroGivesLimitsNotFailures)
{
    // With no sample rate, the exponentials reach their limits (a coefficient of 0, or 1 for
    // computeBottom) rather than dividing by zero.
    EXPECT_EQ(vesk3::computeRelease(1.0, 0.0), 0.0);
    EXPECT_EQ(vesk3::computeTop(0.0), 0.0);
    EXPECT_EQ(vesk3::computeBottom(0.0), 1.0);
    EXPECT_EQ(vesk3::computePole(1.5, 0.5, 0.0), 0.0f);
}

TEST(CCompFormulas, BlendAndPeakEdgeCases)
{
    // Blend 0 is the dry pair exactly, above 1 or NaN silences.
    EXPECT_EQ(vesk3::processBlend(0.3, -0.2, 9.0, 9.0, 0.5, 0.0), std::make_pair(0.3, -0.2));
    // Both the pair (9, 9) and the dry pair are dropped here, so an out-of-range blend silences
    // rather than overdrives.
    EXPECT_EQ(vesk3::processBlend(0.3, -0.2, 9.0, 9.0, 0.5, 1.01), std::make_pair(0.0, 0.0));
    EXPECT_EQ(vesk3::processBlend(0.3, -0.2, 9.0, 9.0, 0.5, notANumber), std::make_pair(0.0, 0.0));

    // Peaks are signed: a negative excursion never raises them, and neither does NaN.
    EXPECT_FALSE(vesk3::computePeak(false, 0.5, 0.5, 0.0).has_value());
    EXPECT_EQ(vesk3::computePeak(true, -0.9, -0.8, 0.1)->second, 0.1);
    // A NaN sample is passed over and the other channel's 0.4 still counts, while two NaNs leave
    // the old peak of 0.1 in place.
    EXPECT_EQ(vesk3::computePeak(true, notANumber, 0.4, 0.1)->second, 0.4);
    EXPECT_EQ(vesk3::computePeak(true, notANumber, notANumber, 0.1)->second, 0.1);

    EXPECT_EQ(vesk3::computeGainReduction(0.5, 0.0, 0.8), 0.8); // 0 / 0 never lowers the minimum
    EXPECT_EQ(vesk3::computeGainReduction(0.5, vesk3::computeOriginalSample(0.0), 0.8), 0.5);
}

//==============================================================================
TEST(CCompSteadyState, SettlesAtTheGainOfItsCurve)
{
    // A tolerance per case, because the -50 dB case settles near 0.02 and needs a tolerance ten
    // times finer.
    struct Case
    {
        double threshold, ratio, level, gain, tolerance;
    };
    const Case cases[] = {
        {-10.0, 1.5, 1.0, 0.4865, 5e-4},
        {-10.0, 50.0, 1.0, 0.3248, 5e-4},
        {-50.0, 1.5, 1.0, 0.01975, 5e-5},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.threshold << " dB, " << c.ratio << ":1");
        // Manual and automatic release must land on the same steady gain; they differ only in how
        // they recover.
        for (const bool autoRelease : {false, true})
        {
            CComp comp;
            Settings s;
            s.threshold = c.threshold;
            s.ratio = c.ratio;
            s.autoRelease = autoRelease;
            const double gain = steadyGain(settled(comp, s), c.level);
            EXPECT_NEAR(gain, c.gain, c.tolerance) << (autoRelease ? "auto" : "manual");

            // The gain-reduction meter shows the same reduction, 0 at 20 dB.
            EXPECT_NEAR(comp.GetGainReductionValueForGUI(), 1.0 + std::log10(c.gain), 2e-3);
        }
    }
}

TEST(CCompSteadyState, UnityGainUpToTheKnee)
{
    struct Case
    {
        double level;
        bool unity;
    };
    // With the default -10 dB threshold and 1.5:1, the knee sits between 0.145 and 0.146; below it
    // the gain must be exactly 1, not merely close to it.
    const Case cases[] = {{0.01, true}, {0.1, true}, {0.145, true}, {0.146, false}, {0.3, false}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.level);
        CComp comp;
        const double gain = steadyGain(settled(comp, {}), c.level);
        if (c.unity)
            EXPECT_EQ(gain, 1.0);
        else
            EXPECT_LT(gain, 1.0);
    }
}

TEST(CCompSteadyState, GainNeverExceedsOneWhateverTheSettings)
{
    // A fixed seed makes all 40 trials repeat the same settings and noise on every run.
    std::mt19937 random{17};
    std::uniform_real_distribution<double> unit{0.0, 1.0};

    for (int trial = 0; trial < 40; ++trial)
    {
        Settings s;
        // Threshold -50..-10 dB, ratio 1.5..50, attack 0..1, release 0.1..4: the ranges used by
        // the formula tests.
        s.threshold = -50.0 + 40.0 * unit(random);
        s.ratio = 1.5 + 48.5 * unit(random);
        s.attack = unit(random);
        s.release = 0.1 + 3.9 * unit(random);
        s.autoRelease = unit(random) < 0.5;
        SCOPED_TRACE(trial);

        CComp comp;
        settled(comp, s);

        auto block = Block::constant(4096, 0.0, 0.0);
        for (size_t i = 0; i < block.left.size(); ++i)
        {
            // Bursts and gaps of noise at random levels.
            const double level = (i / 512) % 2 == 0 ? 2.0 * unit(random) : 0.01;
            block.left[i] = level * (2.0 * unit(random) - 1.0);
            block.right[i] = level * (2.0 * unit(random) - 1.0);
        }
        // The copy is taken before processing because process overwrites the block in place.
        const auto input = block;
        block.process(comp);

        for (size_t i = 0; i < block.left.size(); ++i)
        {
            // Compared sample by sample in magnitude: with no make-up or input gain, any overshoot
            // of a ramp or smoother would show here.
            ASSERT_LE(std::abs(block.left[i]), std::abs(input.left[i])) << i;
            ASSERT_LE(std::abs(block.right[i]), std::abs(input.right[i])) << i;
        }
    }
}

TEST(CCompSteadyState, RatioFourUsesTheMiddleOfItsSegment)
{
    // With G and the detector bias of 4:1, the settled gain follows the curve at that point.
    const double ratioGain = 1.465;
    // x is the -10 dB threshold of 0.01 scaled by the 4:1 bias of 1.525 dB; the next line is the
    // control curve evaluated at that point.
    const double x = 0.01 * std::pow(10.0, -1.525 / 20.0);
    const double control = -0.138627144172033 * x -
                           0.640469614319393 * std::log(5.26701272074567 * x + 0.0178615460309078) - 2.38714128109653;
    const double expected = std::exp2(control * ratioGain * 1.77 + 0.06);

    CComp comp;
    Settings s;
    s.ratio = 4.0;
    EXPECT_NEAR(steadyGain(settled(comp, s), 1.0), expected, 1e-6);
}

//==============================================================================
TEST(CCompRamps, InputGainMovesAt180DbPerSecondThenSnaps)
{
    CComp comp;
    settled(comp, {});

    // Set after settling, so this ramp alone moves; 0.001 * 7.94 is still far below the knee, so
    // the detector stays out of it.
    comp.SetInGain(18.0);
    const double level = 0.001; // far below the knee even with 18 dB more
    auto block = Block::constant(6000, level, level);
    block.process(comp);

    const double target = std::pow(10.0, 18.0 / 20.0);
    // 180 dB/s at 48 kHz is 0.00375 dB per sample, and the first sample already carries one step.
    EXPECT_NEAR(block.left[0] / level, std::pow(10.0, 0.00375 / 20.0), 1e-12);
    EXPECT_LT(block.left[4773] / level, target);
    // Index 4773 is the 4774th step: 4774 * 0.00375 = 17.9025 dB, or 0.0975 dB short of 18.
    EXPECT_NEAR(20.0 * std::log10(block.left[4773] / level), 18.0 - 0.0975, 1e-6);
    // One more step would give 17.906 dB, still short, yet the sample lands exactly on the target,
    // so the ramp jumps the last stretch.
    EXPECT_EQ(block.left[4774], level * target); // the 4775th sample arrives
    EXPECT_EQ(block.right[5999], level * target);
}

TEST(CCompRamps, MakeUpAndInputGainBelowTheKnee)
{
    CComp comp;
    Settings s;
    s.inGain = 6.0;
    s.makeUp = 4.0;
    settled(comp, s);

    auto block = Block::constant(256, 0.01, -0.02);
    block.process(comp);
    // 6 dB of input gain plus 4 dB of make-up: the levels stay below the knee, so exactly 10 dB in
    // total is applied, and the negative right channel keeps its sign.
    EXPECT_DOUBLE_EQ(block.left.back(), 0.01 * std::pow(10.0, 10.0 / 20.0));
    EXPECT_DOUBLE_EQ(block.right.back(), -0.02 * std::pow(10.0, 10.0 / 20.0));
}

// Even the most extreme curve and gains must leave no trace at blend 0: the output is
// bit-identical to the input.
TEST(CCompRamps, BlendZeroReturnsTheInputSampleForSample)
{
    CComp comp;
    Settings s;
    s.threshold = -50.0;
    s.ratio = 50.0;
    s.inGain = 18.0;
    s.makeUp = 40.0;
    s.blend = 0.0;
    settled(comp, s);

    std::mt19937 random{3};
    std::normal_distribution<double> noise{0.0, 0.5};
    auto block = Block::constant(4096, 0.0, 0.0);
    for (size_t i = 0; i < block.left.size(); ++i)
    {
        block.left[i] = noise(random);
        block.right[i] = noise(random);
    }
    const auto input = block;
    block.process(comp);

    EXPECT_EQ(block.left, input.left);
    EXPECT_EQ(block.right, input.right);
}

TEST(CCompRamps, BlendGlidesFromItsStartAtFivePerSecond)
{
    CComp comp;
    // No settling here: the blend and input-gain ramps both begin at their initial values inside
    // the block that is measured.
    comp.SetSampleRate(48000.0);
    comp.SetBlend(1.0);
    comp.SetInGain(-18.0); // the wet path is quieter, so the blend shows in the output

    // The blend starts at 0.5 and needs 0.5 / (5 / 48000) = 4800 samples to reach 1.
    auto block = Block::constant(5000, 0.01, 0.01).withSide(0.0);
    block.process(comp);
    // Both ramps need 4800 samples (18 dB / 0.00375 dB), so the output still falls at 4000 and is
    // flat from 4900 on.
    EXPECT_GT(block.left[4000], block.left[4900]);
    EXPECT_EQ(block.left[4900], block.left[4999]);
    // Fully wet and 18 dB down: 0.01 * 10^(-0.9) = 0.00126.
    EXPECT_NEAR(block.left[4999], 0.01 * std::pow(10.0, -18.0 / 20.0), 1e-15);
}

//==============================================================================
TEST(CCompRelease, RecoveryTimes)
{
    // The side-chain drives the detector; the channels carry a quiet probe whose gain shows the
    // control value at every sample.
    struct Case
    {
        // halfRecovery is in seconds; for manual release it is tau * ln 2, so 0.425 s at release 1
        // and 1.603 s at release 4.
        const char* name;
        bool autoRelease;
        double release;
        double burstSeconds;
        double halfRecovery;
    };
    const Case cases[] = {
        {"auto, 10 ms burst", true, 1.0, 0.01, 0.54},
        {"auto, 1 s burst", true, 1.0, 1.0, 0.51},
        {"manual, release 1", false, 1.0, 0.05, 0.6132 * std::log(2.0)},
        {"manual, release 4", false, 4.0, 0.05, 2.3124 * std::log(2.0)},
    };

    constexpr double rate = 44100.0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CComp comp;
        Settings s;
        s.sampleRate = rate;
        s.autoRelease = c.autoRelease;
        s.release = c.release;
        apply(comp, s);
        settleRamps(comp);

        // 0.001 stays below the knee, so the gain it reads shows the control value driven by the
        // side-chain alone, read back with G = 0.9.
        const double probe = 0.001;
        auto burst = Block::constant(int(c.burstSeconds * rate), probe, probe).withSide(1.0);
        burst.process(comp);
        const double reductionAtEnd = controlFromGain(burst.left.back() / probe, 0.9);
        // Guards against a burst too short to build up any reduction, which would make the halfway
        // point meaningless.
        ASSERT_LT(reductionAtEnd, -0.3);

        auto recovery = Block::constant(int(3.0 * rate), probe, probe).withSide(0.0);
        recovery.process(comp);

        size_t half = 0;
        // Counts samples while the control is still deeper than half of its value at the end of
        // the burst.
        while (half < recovery.left.size() && controlFromGain(recovery.left[half] / probe, 0.9) < reductionAtEnd / 2.0)
            ++half;

        // half is an index, so one is added to count samples; the tolerance is 5 ms either way.
        EXPECT_NEAR(double(half + 1) / rate, c.halfRecovery, 0.005);
    }
}

TEST(CCompRelease, AutoReleaseFollowsADeeperReductionAtOnce)
{
    CComp comp;
    Settings s;
    s.autoRelease = true;
    settled(comp, s);

    // 64 samples are 1.3 ms at 48 kHz, far shorter than any release, so reaching the steady 0.4865
    // shows that no release smoother slows a deeper reduction.
    auto block = Block::constant(64, 0.001, 0.001).withSide(1.0);
    block.process(comp);

    // Only the attack smoother (attack 0: about 0.09 ms) stands between the step and the gain.
    EXPECT_NEAR(block.left[63] / 0.001, 0.4865, 5e-4);
}

//==============================================================================
TEST(CCompMeter, TicksEvery1024SamplesAndDecaysToItsFloor)
{
    CComp comp;
    Settings s;
    apply(comp, s);

    // No compression (side-chain at 0), so the output is a constant 1.0.
    auto loud = Block::constant(1023, 1.0, 1.0).withSide(0.0);
    loud.process(comp);
    EXPECT_EQ(comp.GetGainValueForGUI(), 0.0);
    EXPECT_EQ(comp.GetGainReductionValueForGUI(), 1.0);

    auto one = Block::constant(1, 1.0, 1.0).withSide(0.0);
    one.process(comp);
    // The meter scale is 1 + dBFS / 60, so 0 dBFS reads 1.
    EXPECT_DOUBLE_EQ(comp.GetGainValueForGUI(), 1.0);
    EXPECT_DOUBLE_EQ(comp.GetGainReductionValueForGUI(), 1.0);

    // Silence: 7.5 % of the envelope per tick; level 0 (-60 dBFS) after 89 ticks, the floor of
    // 0.0001 (-80 dBFS) after 119.
    std::vector<double> levels;
    for (int tick = 1; tick <= 125; ++tick)
    {
        auto silence = Block::constant(1024, 0.0, 0.0);
        silence.process(comp);
        levels.push_back(comp.GetGainValueForGUI());
    }
    // The first tick of silence leaves 0.925 of the envelope: 20 * log10(0.925) = -0.677 dB, or
    // 0.9887 on the meter.
    EXPECT_NEAR(levels[0], 1.0 + 20.0 * std::log10(0.925) / 60.0, 1e-12);
    // 0.925^n reaches 0.001 (-60 dBFS) at n = 88.6, so only the 89th tick, index 88, reads 0 or
    // less.
    EXPECT_GT(levels[87], 0.0);
    EXPECT_LE(levels[88], 0.0);
    EXPECT_GT(levels[117], -1.0 / 3.0 + 1e-9);
    // 0.925^n reaches 0.0001 at n = 118.1, so from index 118 the meter holds -80 dBFS, which is 1
    // - 80 / 60 = -1/3.
    EXPECT_NEAR(levels[118], -1.0 / 3.0, 1e-12);
    EXPECT_NEAR(levels[124], -1.0 / 3.0, 1e-12);
}

TEST(CCompMeter, MetersInputOrOutputAndIgnoresNegativeExcursions)
{
    struct Case
    {
        bool meterOutput;
        double level;
        double expected;
    };
    // A constant 1.0 compressed to 0.4865: the input meter shows 0 dBFS, the output meter the
    // compressed level. A signal that is negative at every sample never raises the peak.
    const Case cases[] = {
        {false, 1.0, 1.0},
        {true, 1.0, 1.0 + 20.0 * std::log10(0.4865) / 60.0},
        {true, -1.0, -1.0 / 3.0},
        {false, -1.0, -1.0 / 3.0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.meterOutput << " " << c.level);
        CComp comp;
        Settings s;
        s.meterOutput = c.meterOutput;
        settled(comp, s);

        // Long enough for the envelope to fall to its floor first, then one tick of signal.
        auto block = Block::constant(1024 * 200, c.level, c.level);
        block.process(comp);
        EXPECT_NEAR(comp.GetGainValueForGUI(), c.expected, 1e-3);
    }
}

//==============================================================================
TEST(CCompBypass, FreezesSamplesAndEveryState)
{
    // Two compressors take the same path, except that one also sees bypassed blocks (and empty
    // calls) in the middle of ramps, release and meter counting. Afterwards both must agree to
    // the last bit, meters included.
    Settings s;
    s.autoRelease = true;
    s.inGain = 6.0;
    s.makeUp = 3.0;
    s.blend = 0.7;

    // Two identical instances: the reference never sees a bypassed block, so any state that moves
    // during bypass shows up as a difference.
    CComp reference, bypassed;
    apply(reference, s);
    apply(bypassed, s);

    auto first = Block::constant(700, 0.5, -0.4);
    auto firstCopy = first;
    first.process(reference);
    firstCopy.process(bypassed);

    bypassed.SetBypass(true);
    std::mt19937 random{5};
    std::uniform_real_distribution<double> unit{-1.0, 1.0};
    // Lengths of 1, 333 and 5000 fall across the 1024-sample meter tick, so a counter that kept
    // running during bypass would fall out of step.
    for (const int length : {1, 333, 1024, 5000})
    {
        auto block = Block::constant(length, 0.0, 0.0);
        for (auto& x : block.left)
            x = unit(random);
        block.right = block.left;
        const auto input = block;
        block.process(bypassed);
        ASSERT_EQ(block.left, input.left);
        ASSERT_EQ(block.right, input.right);
    }
    bypassed.SetBypass(false);

    double* none[] = {nullptr, nullptr};
    // A zero-length call with null channel pointers must leave every state as it was.
    bypassed.ProcessAudio(none, nullptr, 0);

    for (int round = 0; round < 6; ++round)
    {
        // 0.3 * round runs up to 1.5, above full scale, so later rounds compress and move every
        // state.
        auto a = Block::constant(500, 0.3 * round, 0.1);
        auto b = a;
        a.process(reference);
        b.process(bypassed);
        ASSERT_EQ(a.left, b.left) << round;
        ASSERT_EQ(a.right, b.right) << round;
        ASSERT_EQ(reference.GetGainValueForGUI(), bypassed.GetGainValueForGUI()) << round;
        ASSERT_EQ(reference.GetGainReductionValueForGUI(), bypassed.GetGainReductionValueForGUI()) << round;
    }
}

//==============================================================================
TEST(CCompAwkwardSamples, NonFiniteChannelIsPassedOverAndTheNextBlockRecovers)
{
    // The compressor that sees a bad left channel must treat the right channel exactly as one that
    // sees silence on the left, and be back in step on the next ordinary block.
    for (const double bad : {notANumber, infinity, -infinity})
    {
        SCOPED_TRACE(bad);
        CComp reference, hostile;
        Settings s;
        s.autoRelease = true;
        settled(reference, s);
        settled(hostile, s);

        auto clean = Block::constant(512, 0.0, 0.8);
        auto dirty = Block::constant(512, 0.0, 0.8);
        // Every third sample of the left channel is bad, while the right carries a steady 0.8.
        for (size_t i = 0; i < 512; i += 3)
            dirty.left[i] = bad;
        clean.process(reference);
        dirty.process(hostile);
        // Bit-identical means that the bad samples count as silence in detection and gain, not
        // merely as small values.
        ASSERT_EQ(dirty.right, clean.right);

        auto after = Block::constant(2048, 0.6, 0.6);
        auto afterCopy = after;
        after.process(reference);
        afterCopy.process(hostile);
        // Both now see the same input, so equality shows that no NaN or infinity was kept in any
        // state.
        EXPECT_EQ(after.left, afterCopy.left);
        EXPECT_TRUE(std::isfinite(afterCopy.right.back()));
        EXPECT_TRUE(std::isfinite(hostile.GetGainReductionValueForGUI()));
    }
}

TEST(CCompAwkwardSamples, BothChannelsNotANumberMeanNoReduction)
{
    CComp comp;
    settled(comp, {});

    auto block = Block::constant(2048, notANumber, notANumber);
    block.process(comp);

    auto probe = Block::constant(1, 0.001, 0.001);
    probe.process(comp);
    // Output exactly equal to input shows that NaN on both channels built up no reduction that was
    // still in force.
    EXPECT_EQ(probe.left[0], 0.001);
}

//==============================================================================
TEST(CCompThreads, SettingsChangeWhileAudioRuns)
{
    CComp comp;
    settled(comp, {});

    std::atomic<bool> done{false};
    // Hammers every setter and Update while blocks run; Update is forced on every seventh pass.
    std::thread automation{[&]
                           {
                               for (int i = 0; !done.load(); ++i)
                               {
                                   comp.SetThreshold(-50.0 + (i % 80) * 0.5);
                                   comp.SetRatio(1.5 + (i % 97) * 0.5);
                                   comp.SetAttack((i % 100) * 0.01);
                                   comp.SetRelease(0.1 + (i % 195) * 0.02);
                                   comp.SetAuto(i % 2 == 0);
                                   comp.SetMakeUp((i % 40) * 1.0);
                                   comp.SetInGain(-18.0 + (i % 36));
                                   comp.SetBlend((i % 101) * 0.01);
                                   comp.SetInOut(i % 3 == 0);
                                   comp.Update(-20.0, 3.0, 0.2, 0.5, 1.0, true, i % 7 == 0);
                               }
                           }};

    for (int round = 0; round < 200; ++round)
    {
        auto block = Block::constant(512, 0.7, -0.3);
        block.process(comp);
        for (size_t i = 0; i < block.left.size(); ++i)
            ASSERT_TRUE(std::isfinite(block.left[i]) && std::isfinite(block.right[i])) << round << " " << i;
    }

    done = true;
    automation.join();
}

TEST(CCompThreads, TwoThreadsChangingSettingsAtOnceSettleWhereSerialChangesDo)
{
    // Two setters released at the same moment while blocks run on a third thread; afterwards the
    // steady gain must be the one the same final settings give when applied one after the other.
    struct Case
    {
        const char* name;
        // Two setters of different parameters; Case::final is the state that both of them together
        // produce from the defaults.
        void (*first)(CComp&);
        void (*second)(CComp&);
        Settings final;
    };
    const Case cases[] = {
        {"ratio and threshold", [](CComp& c) { c.SetRatio(50.0); }, [](CComp& c) { c.SetThreshold(-50.0); },
         []
         {
             Settings s;
             s.ratio = 50.0;
             s.threshold = -50.0;
             return s;
         }()},
        {"ratio and attack", [](CComp& c) { c.SetRatio(50.0); }, [](CComp& c) { c.SetAttack(0.2); },
         []
         {
             Settings s;
             s.ratio = 50.0;
             s.attack = 0.2;
             return s;
         }()},
    };
    constexpr int trials = 500;
    constexpr double settleSeconds = 0.1;

    for (const auto& c : cases)
    {
        CComp reference;
        settled(reference, c.final);
        // The reference gets the final settings one after the other; settleSeconds is short enough
        // that the trials stay quick.
        const double expected = steadyGain(reference, 1.0, settleSeconds);

        int mismatches = 0;
        // Keeps the gain farthest from the expected one, to report how far off the worst trial
        // landed.
        double worst = expected;
        for (int trial = 0; trial < trials; ++trial)
        {
            CComp comp;
            // 0.15 s is enough for the blend to glide from 0.5 to 1 at 5 per second (0.1 s), so
            // the blend does not change the result.
            settled(comp, {}, 0.15); // the blend has glided to 1

            std::atomic<int> ready{0};
            std::atomic<bool> go{false};
            std::atomic<bool> stop{false};
            const auto atOnce = [&](void (*change)(CComp&))
            {
                // Each thread announces itself and then spins on go, so the two setters start as
                // close together as possible.
                return std::thread{[&, change]
                                   {
                                       ready.fetch_add(1);
                                       while (!go.load())
                                           ;
                                       change(comp);
                                   }};
            };

            // Keeps 16-sample blocks running on a third thread, so the setters race with
            // processing as well as with each other.
            std::thread audio{[&]
                              {
                                  while (!stop.load())
                                  {
                                      auto block = Block::constant(16, 0.5, 0.5);
                                      block.process(comp);
                                  }
                              }};
            std::thread first = atOnce(c.first);
            std::thread second = atOnce(c.second);
            // go is released only when both setters are spinning; otherwise one could finish
            // before the other had started.
            while (ready.load() < 2)
                ;
            go = true;
            first.join();
            second.join();
            // Audio stops only after both setters have joined, so every change happens while
            // blocks are running.
            stop = true;
            audio.join();

            const double gain = steadyGain(comp, 1.0, settleSeconds);
            // A relative tolerance of 1e-9 forgives rounding but not a setting that was lost or
            // stored only in part.
            if (std::abs(gain - expected) > 1e-9 * expected)
            {
                ++mismatches;
                if (std::abs(gain - expected) > std::abs(worst - expected))
                    worst = gain;
            }
        }

        EXPECT_EQ(mismatches, 0) << c.name << ": " << mismatches << " of " << trials << " trials settled elsewhere, "
                                 << "worst at " << worst << " instead of " << expected;
    }
}

TEST(CCompSettings, UpdateStoresAllSixOnlyWhenSomethingChangedOrForced)
{
    CComp comp;
    // A fresh instance holds -10, 1.5, 0, 0.1, 0, so no change is reported unless the last
    // argument forces it.
    EXPECT_FALSE(comp.HasChanged(-10.0, 1.5, 0.0, 0.1, 0.0, false));
    EXPECT_TRUE(comp.HasChanged(-10.0, 1.5, 0.0, 0.1, 0.0, true));
    // NaN never compares equal, so a NaN setting always counts as changed.
    EXPECT_TRUE(comp.HasChanged(notANumber, 1.5, 0.0, 0.1, 0.0, false));

    comp.Update(-50.0, 50.0, 0.0, 0.1, 0.0, false, false);
    EXPECT_FALSE(comp.HasChanged(-50.0, 50.0, 0.0, 0.1, 0.0, false));

    // The stored settings drive the processing: the -50 dB / 50:1 curve now applies.
    comp.SetSampleRate(48000.0);
    comp.SetBlend(1.0);
    settleRamps(comp);
    // The -50 dB, 50:1 curve pulls full scale below 0.02, below the 0.01975 that 1.5:1 gives at
    // the same threshold.
    EXPECT_LT(steadyGain(comp, 1.0), 0.02);
}
