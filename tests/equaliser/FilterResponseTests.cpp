/*
 * Each test loops over the rates in kRates and a band's grid frequencies, gains or Q values, calls
 * measureDb with the rate, frequency, gain, Q and a list of probe frequencies, and checks the
 * returned decibel values by their index in that list. below() keeps probes that scale with f
 * under 0.45 of the sample rate.
 */
#include "tests/equaliser/FilterTestSupport.h"

#include <gtest/gtest.h>

// Responses of settled bands, measured from impulse responses run through the engine, at every
// grid point of every table set.

namespace vesk2::test
{
namespace
{

// Worked: at 44100 Hz the cap is 19845 Hz, so a probe of 3 * 12000 becomes 19845.
double below(double f, double sampleRate) { return std::min(f, 0.45 * sampleRate); }

TEST(FilterResponse, HighpassIsThreeDecibelsDownAtItsFrequency)
{
    for (const double rate : kRates)
    {
        // The parameter reaches the first seven grid points; above them the missing prewarping shows.
        for (int i = 0; i < 7; ++i)
        {
            const double f = CHighpass::mFrequencies[i];
            // The probes are the corner, an octave below it and a decade above it.
            const auto db = measureDb<CHighpass>(rate, f, 0.0, 0.0, {f, f / 2.0, f * 10.0});
            EXPECT_NEAR(db[0], -3.0, 0.1) << f << " Hz at " << rate;
            EXPECT_NEAR(db[1], -18.1, 0.3) << f << " Hz at " << rate;
            EXPECT_NEAR(db[2], 0.0, 0.01) << f << " Hz at " << rate;
        }
    }
    // At 6400 Hz, the top of the grid, the response at the corner is only about -2.2 dB instead of
    // -3.
    const auto top = measureDb<CHighpass>(44100.0, 6400.0, 0.0, 0.0, {6400.0});
    EXPECT_NEAR(top[0], -2.2, 0.1);
}

TEST(FilterResponse, LowpassIsNineDecibelsDownAtEveryFrequency)
{
    for (const double rate : kRates)
    {
        for (const double f : CLowpass::mFrequencies)
        {
            const auto db = measureDb<CLowpass>(rate, f, 0.0, 0.0, {f, f / 2.0, f * 2.0});
            EXPECT_NEAR(db[0], -9.0, 0.1) << f << " Hz at " << rate;
            // The octave checks run only for frequencies at or below a fortieth of the rate, for
            // example 1102.5 Hz at 44100, far enough below Nyquist.
            if (f <= rate / 40.0)
            {
                EXPECT_NEAR(db[1], -2.9, 0.1) << f << " Hz at " << rate;
                EXPECT_NEAR(db[2], -21.0, 0.3) << f << " Hz at " << rate;
            }
        }
    }
}

TEST(FilterResponse, LowpassAtTheTopOfItsParameterActsAt18Kilohertz)
{
    const auto atTop = measureDb<CLowpass>(44100.0, 22000.0, 0.0, 0.0, {18000.0});
    EXPECT_NEAR(atTop[0], -9.0, 0.1);
}

TEST(FilterResponse, ParametricPeaksAtItsFrequencyWithTheRowsHeight)
{
    // Expected peak height at the last gain in mGains, one value for each of the four Q values in
    // order.
    const double peak16[] = {14.5, 14.6, 15.1, 16.5};
    for (const double rate : kRates)
    {
        for (int qi = 0; qi < 4; ++qi)
        {
            const double q = CParametric::mQs[qi];
            for (const double f : CParametric::mFrequencies)
            {
                const std::vector<double> at = {f, f * 0.8, below(f * 1.25, rate), f / 3.0, below(f * 3.0, rate)};
                // previousPeak makes the peak rise strictly with each gain; the 0 dB row must be
                // flat at every probe and resets it to 0.
                double previousPeak = -1.0;
                for (const double gain : CParametric::mGains)
                {
                    const auto db = measureDb<CParametric>(rate, f, gain, q, at);
                    const auto where = testing::Message() << gain << " dB, Q " << q << ", " << f << " Hz at " << rate;
                    if (gain == 0.0)
                    {
                        for (const double d : db)
                            EXPECT_NEAR(d, 0.0, 0.001) << where;
                        previousPeak = 0.0;
                        continue;
                    }
                    EXPECT_GT(db[0], previousPeak) << where;
                    EXPECT_GT(db[0], db[1]) << where;
                    // Near the top of the grid, below() can pull the upper probe down to or below
                    // f, so the comparison would say nothing.
                    if (at[2] > f)
                    {
                        EXPECT_GT(db[0], db[2]) << where;
                    }
                    previousPeak = db[0];
                }
                EXPECT_NEAR(previousPeak, peak16[qi], 0.1) << "Q " << q << ", " << f << " Hz at " << rate;
            }
        }
    }
}

TEST(FilterResponse, HighShelfLiftsItsSideAndLeavesTheLowsFlat)
{
    for (const double rate : kRates)
    {
        for (const double f : CHighShelf::mFrequencies)
        {
            double previous = -1.0;
            for (const double gain : CHighShelf::mGains)
            {
                // The probes are the grid frequency, 20 Hz and 0.45 of the rate, the last well
                // inside the lifted side.
                const auto db = measureDb<CHighShelf>(rate, f, gain, 0.0, {f, 20.0, 0.45 * rate});
                const auto where = testing::Message() << gain << " dB, " << f << " Hz at " << rate;
                EXPECT_NEAR(db[0], gain, 0.5) << where;
                EXPECT_NEAR(db[1], 0.0, 0.1) << where;
                if (gain == 0.0)
                {
                    EXPECT_NEAR(db[0], 0.0, 0.001) << where;
                    EXPECT_NEAR(db[2], 0.0, 0.001) << where;
                }
                else
                {
                    EXPECT_GT(db[0], previous) << where;
                    // The lifted side at 0.45 of the rate must be at least the level at the grid
                    // frequency, within 0.01 dB.
                    EXPECT_GE(db[2], db[0] - 0.01) << where;
                }
                previous = db[0];
            }
        }
    }
}

TEST(FilterResponse, LowShelfLiftsItsSideAndCutsMirrorBoosts)
{
    for (const double rate : kRates)
    {
        for (const double f : CLowShelf::mFrequencies)
        {
            // The probes are a decade below f, two decades above it (capped), f itself and 4 * f.
            const std::vector<double> at = {f / 10.0, below(f * 100.0, rate), f, f * 4.0};
            // Only the first eight rows of mGains are used; each is measured as a boost and as the
            // matching cut.
            for (int row = 0; row < 8; ++row)
            {
                const double gain = CLowShelf::mGains[row];
                const auto boost = measureDb<CLowShelf>(rate, f, gain, 0.0, at);
                const auto cut = measureDb<CLowShelf>(rate, f, -gain, 0.0, at);
                const auto where = testing::Message() << gain << " dB, " << f << " Hz at " << rate;
                EXPECT_NEAR(boost[0], gain, 0.1) << where;
                EXPECT_NEAR(boost[1], 0.0, 0.1) << where;
                // Most of the lift still stands at the grid frequency itself.
                EXPECT_GT(boost[2], 0.9 * gain) << where;
                EXPECT_LT(boost[2], gain + 0.1) << where;
                // Exact in the model; the tables' 10 digits leave about 0.001 dB near 3 Hz at the top rates.
                for (std::size_t i = 0; i < at.size(); ++i)
                    EXPECT_NEAR(cut[i], -boost[i], 0.01) << where << " at " << at[i] << " Hz";
            }
        }
    }
}

TEST(FilterResponse, LowShelfBelowTwoDecibelsTakesItsAmountFromTheMixAlone)
{
    // Gains between -1 and 1 dB, including 0, must give the shelf level at 9.5 Hz and stay flat at
    // 9500 Hz.
    for (const double gain : {0.5, 1.0, -1.0, 0.0})
    {
        const auto db = measureDb<CLowShelf>(48000.0, 95.0, gain, 0.0, {9.5, 9500.0});
        EXPECT_NEAR(db[0], gain, 0.02) << gain;
        EXPECT_NEAR(db[1], 0.0, 0.02) << gain;
    }
}

TEST(FilterResponse, UnlistedRatesRunThe44100Tables)
{
    // At 32000 Hz the 44100 Hz tables shift every frequency by 32000 / 44100.
    const auto db = measureDb<CLowpass>(32000.0, 1150.0, 0.0, 0.0, {1150.0 * 32000.0 / 44100.0, 1150.0});
    EXPECT_NEAR(db[0], -9.0, 0.1);
    // At the nominal 1150 Hz the notch lands more than 1 dB deeper than the -9 dB corner.
    EXPECT_LT(db[1], -10.0);
}

} // namespace
} // namespace vesk2::test
