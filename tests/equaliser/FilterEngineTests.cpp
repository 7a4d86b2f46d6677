/*
 * Exercises the equaliser's filter classes through their setters and ProcessAudio, and through
 * Probe wrappers that expose table pointers, smoothed settings, the tick counter and filter state.
 * Settings do not take effect at once: on a fixed sample tick each one glides part of the way
 * toward its target, and the coefficients are then interpolated from the rate's tables. The tests
 * check table-set choice from the sample rate, grid lookup and interpolation, the tick schedule,
 * fade-in and mix for the order-3 and order-4 bands, bypass, rejection of non-finite values,
 * setters called from another thread and per-channel independence in ArrayFilter. Each test builds
 * its own filters, and the shared helpers only generate input or drive filters to a settled state.
 */
#include "tests/equaliser/FilterTestSupport.h"

#include "equaliser/ArrayFilter.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <limits>
#include <random>
#include <thread>

namespace vesk2::test
{
namespace
{

// Returns length samples drawn uniformly from [-1, 1) by a Mersenne Twister seeded with seed, so
// equal seeds give identical blocks; tests rely on this to rebuild an untouched copy of an input
// after processing another.
std::vector<double> noise(std::size_t length, unsigned seed = 1)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    std::vector<double> v(length);
    for (auto& x : v)
        x = dist(rng);
    return v;
}

//==============================================================================
TEST(FilterRateSets, TruncatedRateChoosesTheTableSet)
{
    // Rates are truncated before lookup, so 44100.5 and 48000.5 keep their sets while 47999.9
    // drops to set 0; unlisted rates, zero, negatives and NaN also fall back to set 0.
    const struct
    {
        double rate;
        int set;
    } cases[] = {{44100.0, 0},  {44100.5, 0},
                 {48000.0, 1},  {48000.5, 1},
                 {47999.9, 0},  {88200.0, 2},
                 {96000.0, 3},  {176400.0, 4},
                 {192000.9, 5}, {32000.0, 0},
                 {50000.0, 0},  {0.0, 0},
                 {-48000.0, 0}, {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(rateSetIndex(c.rate), c.set) << c.rate;

    // Set indices 0 to 5 map to the 44100, 48000, 88200, 96000, 176400 and 192000 tables; pointers
    // are compared rather than values, so the filter must point into the static table itself.
    const double* const expected[] = {CParametric::mN0_44100, CParametric::mN0_48000,  CParametric::mN0_88200,
                                      CParametric::mN0_96000, CParametric::mN0_176400, CParametric::mN0_192000};
    for (const auto& c : cases)
    {
        Probe<CParametric> filter;
        filter.SetSampleRate(c.rate);
        EXPECT_EQ(filter.mTables[0], expected[c.set]) << c.rate;
        // The parametric band uses five coefficient slots at every rate in the cases.
        EXPECT_EQ(filter.mNumCoefficients, 5);
    }
}

TEST(FilterRateSets, EveryBandPointsEverySlotAtItsTablesForTheRate)
{
    Probe<CLowShelf> shelf;
    shelf.SetSampleRate(96000.0);
    // The ten low-shelf slots list the N2x/D2x section first and then the N1x/D1x section, and
    // each must point at the 96000 Hz array of that name.
    const double* const shelfSlots[] = {CLowShelf::mN20_96000, CLowShelf::mN21_96000, CLowShelf::mN22_96000,
                                        CLowShelf::mD21_96000, CLowShelf::mD22_96000, CLowShelf::mN10_96000,
                                        CLowShelf::mN11_96000, CLowShelf::mN12_96000, CLowShelf::mD11_96000,
                                        CLowShelf::mD12_96000};
    ASSERT_EQ(shelf.mNumCoefficients, 10);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(shelf.mTables[k], shelfSlots[k]) << k;

    Probe<CLowpass> lowpass;
    lowpass.SetSampleRate(176400.0);
    // The lowpass has eight slots: a five-slot biquad followed by a three-slot first-order
    // section.
    const double* const lowpassSlots[] = {CLowpass::mN00_176400, CLowpass::mN01_176400, CLowpass::mN02_176400,
                                          CLowpass::mD01_176400, CLowpass::mD02_176400, CLowpass::mN10_176400,
                                          CLowpass::mN11_176400, CLowpass::mD11_176400};
    ASSERT_EQ(lowpass.mNumCoefficients, 8);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(lowpass.mTables[k], lowpassSlots[k]) << k;
}

//==============================================================================
TEST(FilterGridLookup, ClampsAndFindsTheSegment)
{
    const CHighShelf filter;
    // Worked case: 40 lies between 33 and 56, so the index is 1 and the fraction is (40 - 33) / 23
    // = 7/23; 95 and anything above it report the last segment, index 2, with fraction 1, never
    // index 3.
    const double grid[] = {20.0, 33.0, 56.0, 95.0};
    const struct
    {
        double value;
        int index;
        double fraction;
    } cases[] = {
        {-5.0, 0, 0.0}, {20.0, 0, 0.0}, {26.5, 0, 0.5}, {33.0, 1, 0.0},         {40.0, 1, 7.0 / 23.0},
        {56.0, 2, 0.0}, {95.0, 2, 1.0}, {1e9, 2, 1.0},  {94.0, 2, 38.0 / 39.0},
    };
    for (const auto& c : cases)
    {
        // The sentinels show up in the checks if the call leaves either output unwritten.
        double fraction = -1.0;
        int index = -1;
        filter.FindValueInArray(c.value, grid, 4, &fraction, &index);
        EXPECT_EQ(index, c.index) << c.value;
        EXPECT_DOUBLE_EQ(fraction, c.fraction) << c.value;
    }
}

TEST(FilterGridLookup, SettingsBeyondTheGridUseItsEndPoints)
{
    // Below the grid the first point's coefficients, above it the last point's, exactly.
    const struct
    {
        double freq;
        int entry;
    } cases[] = {{5.0, 0}, {20.0, 0}, {6400.0, 14}, {20000.0, 14}};
    for (const auto& c : cases)
    {
        Probe<CHighpass> filter;
        filter.SetSampleRate(44100.0);
        // Arguments are gain, frequency, Q and a flag; true makes the update apply even when
        // HasChanged reports nothing changed.
        filter.Update(0.0, c.freq, 0.0, true);
        EXPECT_EQ(filter.mInterpolated[0], CHighpass::mN00_44100[c.entry]) << c.freq;
        // Slots 0 and 7 are the first and last of the eight highpass slots, N00 and D11.
        EXPECT_EQ(filter.mInterpolated[7], CHighpass::mD11_44100[c.entry]) << c.freq;
    }
}

TEST(FilterGridLookup, InterpolatesLinearlyBilinearlyAndTrilinearly)
{
    Probe<CLowpass> lowpass;
    lowpass.SetSampleRate(48000.0);
    lowpass.Update(0.0, 130.0, 0.0, true); // halfway from 100 to 160 Hz
    // With 130 Hz halfway between grid points, slot 3 (D01) is the plain average of the first two
    // entries.
    EXPECT_DOUBLE_EQ(lowpass.mInterpolated[3], 0.5 * (CLowpass::mD01_48000[0] + CLowpass::mD01_48000[1]));

    Probe<CHighShelf> shelf;
    shelf.SetSampleRate(44100.0);
    shelf.Update(13.5, 4000.0, 0.0, true); // halfway between gain rows 7 and 8, 4000 Hz between 3300 and 4700
    // ff = (4000 - 3300) / 1400 = 0.5; each gain row spans six frequency entries, so row 7 starts
    // at 42 and row 8 at 48.
    const double ff = (4000.0 - 3300.0) / 1400.0;
    const auto* t = CHighShelf::mN0_44100;
    const double lower = (1 - ff) * t[6 * 7] + ff * t[6 * 7 + 1];
    const double upper = (1 - ff) * t[6 * 8] + ff * t[6 * 8 + 1];
    EXPECT_NEAR(shelf.mInterpolated[0], 0.5 * (lower + upper), 1e-12);

    // Q 3 lies halfway between the Q 2 and Q 4 blocks.
    Probe<CParametric> peak;
    peak.SetSampleRate(44100.0);
    peak.Update(16.0, 600.0, 3.0, true);
    const auto* n0 = CParametric::mN0_44100;
    // Parametric entries are laid out as 20 * (9 * Q block + gain row) + frequency column; 600 Hz
    // is column 8 and 16 dB is row 8, so the Q 2 and Q 4 entries sit at 528 and 708.
    EXPECT_NEAR(peak.mInterpolated[0], 0.5 * (n0[20 * (9 * 2 + 8) + 8] + n0[20 * (9 * 3 + 8) + 8]), 1e-12);
}

//==============================================================================
TEST(FilterTicks, FallOnTheSameSamplesWhateverTheBlocks)
{
    const auto input = noise(5000);
    // Every partition sums to 5000 and some include empty or one-sample blocks; bitwise-equal
    // outputs show that the tick position carries over between calls instead of restarting with
    // each block.
    const std::vector<std::vector<long>> partitions = {
        {5000}, {256, 1, 256, 4487}, {1, 0, 255, 0, 1, 1, 4742}, {7, 250, 13, 999, 3731}, std::vector<long>(5000, 1)};

    std::vector<double> reference;
    for (const auto& sizes : partitions)
    {
        CParametric filter;
        filter.SetSampleRate(44100.0);
        filter.SetFreq(1000.0);
        filter.SetGain(12.0);
        filter.SetQ(2.0);
        auto out = input;
        long pos = 0;
        for (const long n : sizes)
        {
            filter.ProcessAudio(out.data() + pos, n);
            pos += n;
        }
        ASSERT_EQ(pos, 5000);
        // The single 5000-sample run becomes the reference for the other partitions.
        if (reference.empty())
            reference = out;
        else
            EXPECT_EQ(out, reference);
    }
}

// The first tick falls on sample 257 and later ones every 257 samples; the order-4 low shelf ticks
// every 17. Each tick moves the setting a tenth of the remaining way: frequency 0 to 100 to 100 +
// 0.1 * 900 = 190 toward 1000, and shelf gain 0 to 1 to 1.9 toward 10.
TEST(FilterTicks, Every257SamplesForOrders2And3And17ForOrder4)
{
    Probe<CParametric> peak;
    peak.SetSampleRate(44100.0);
    peak.SetFreq(1000.0);
    processSilence(peak, 256);
    EXPECT_EQ(peak.mFreq, 0.0);
    processSilence(peak, 1);
    EXPECT_EQ(peak.mFreq, 100.0);
    processSilence(peak, 256);
    EXPECT_EQ(peak.mFreq, 100.0);
    processSilence(peak, 1);
    EXPECT_DOUBLE_EQ(peak.mFreq, 190.0);

    Probe<CLowShelf> shelf;
    shelf.SetSampleRate(44100.0);
    shelf.SetGain(10.0);
    processSilence(shelf, 16);
    EXPECT_EQ(shelf.mGain, 0.0);
    processSilence(shelf, 1);
    EXPECT_EQ(shelf.mGain, 1.0);
    processSilence(shelf, 17);
    EXPECT_DOUBLE_EQ(shelf.mGain, 1.9);
}

// After n ticks the gap left is 6800 * 0.9^n; for ticks 1 to 38 the frequency stays short of the
// target, and the 39th tick lands exactly on it.
TEST(FilterTicks, FrequencyGlidesByATenthAndSnapsAtThe39thTick)
{
    Probe<CHighShelf> filter;
    filter.SetSampleRate(48000.0);
    filter.SetFreq(6800.0);
    for (int tick = 1; tick <= 38; ++tick)
    {
        processSilence(filter, 257);
        EXPECT_NEAR(filter.mFreq, 6800.0 * (1.0 - std::pow(0.9, tick)), 1e-9) << tick;
        EXPECT_NE(filter.mFreq, 6800.0) << tick;
    }
    processSilence(filter, 257);
    EXPECT_EQ(filter.mFreq, 6800.0);
}

// The forced Update starts the gain at 6 dB; after 50 ticks toward 0 it equals 6 * 0.9^50 and is
// still positive, so no snap to zero happens.
TEST(FilterTicks, GainOfZeroIsApproachedWithoutASnap)
{
    Probe<CParametric> filter;
    filter.SetSampleRate(44100.0);
    filter.Update(6.0, 1000.0, 1.0, true);
    filter.SetFreq(1000.0);
    filter.SetQ(1.0);
    filter.SetGain(0.0);
    processSilence(filter, 257 * 50);
    EXPECT_GT(filter.mGain, 0.0);
    EXPECT_NEAR(filter.mGain, 6.0 * std::pow(0.9, 50), 1e-12);
}

TEST(FilterTicks, QIsTakenAtTheNextTickAndCoefficientsMoveTwoThirdsOfTheWay)
{
    Probe<CParametric> filter;
    settle(filter, 44100.0, 1000.0, 12.0, 1.0);
    double before[5];
    // before packs b0, b1, b2 from mNum[0] and a1, a2 from mDen[0][1..2], the same order as the
    // first five interpolated slots.
    for (int k = 0; k < 5; ++k)
        before[k] = k < 3 ? filter.mNum[0][k] : filter.mDen[0][k - 2];

    filter.SetQ(4.0);
    // This stops one sample short of the next tick, so Q is still the old value until the
    // following single sample.
    const long untilTick = 256 - filter.mTickCounter;
    processSilence(filter, untilTick);
    EXPECT_EQ(filter.mQ, 1.0);
    processSilence(filter, 1);
    EXPECT_EQ(filter.mQ, 4.0);

    const double after[5] = {filter.mNum[0][0], filter.mNum[0][1], filter.mNum[0][2], filter.mDen[0][1],
                             filter.mDen[0][2]};
    for (int k = 0; k < 5; ++k)
    {
        const double distance = filter.mInterpolated[k] - before[k];
        ASSERT_GT(std::abs(distance), 1e-6) << k;
        // Each coefficient covers a fraction exp(-0.4), about 0.67, of the distance from its old
        // value to the freshly interpolated target in one tick.
        EXPECT_NEAR((after[k] - before[k]) / distance, std::exp(-0.4), 1e-9) << k;
    }
}

//==============================================================================
TEST(FilterOrder3, FreshBandIsSilentFor257SamplesThenFadesIn)
{
    // The highpass at 20 Hz and the lowpass at 18000 Hz are both fresh bands; splitting 600
    // samples into two 300-sample calls puts the first tick inside the first call, and output
    // stays exactly zero before it.
    for (const bool highpass : {true, false})
    {
        std::unique_ptr<CFilter> filter = highpass ? std::unique_ptr<CFilter>(std::make_unique<CHighpass>())
                                                   : std::unique_ptr<CFilter>(std::make_unique<CLowpass>());
        filter->SetSampleRate(44100.0);
        filter->SetFreq(highpass ? 20.0 : 18000.0);
        auto block = noise(600);
        filter->ProcessAudio(block.data(), 300);
        filter->ProcessAudio(block.data() + 300, 300);
        for (int i = 0; i < 257; ++i)
            ASSERT_EQ(block[static_cast<std::size_t>(i)], 0.0) << i;
        EXPECT_NE(block[257], 0.0);
    }
}

//==============================================================================
TEST(FilterOrder2, CutIsTheExactReciprocalOfTheBoost)
{
    // The high-shelf cases pass Q 0 because that band does not use Q; at each probe, from 30 Hz up
    // to 0.45 of the rate, the complex responses for +gain and -gain must multiply to 1.
    const struct
    {
        bool parametric;
        double rate, freq, gain, q;
    } cases[] = {
        {true, 44100.0, 1000.0, 6.0, 2.0},  {true, 96000.0, 75.0, 16.0, 0.667},   {true, 48000.0, 5000.0, 7.0, 3.0},
        {false, 44100.0, 6800.0, 6.0, 0.0}, {false, 192000.0, 3300.0, 16.0, 0.0}, {false, 88200.0, 12000.0, 3.3, 0.0},
    };
    for (const auto& c : cases)
    {
        const double probes[] = {30.0, c.freq / 3.0, c.freq, c.freq * 1.5, 0.45 * c.rate};
        const auto measure = [&](double gain)
        {
            std::unique_ptr<CFilter> filter = c.parametric ? std::unique_ptr<CFilter>(std::make_unique<CParametric>())
                                                           : std::unique_ptr<CFilter>(std::make_unique<CHighShelf>());
            filter->SetSampleRate(c.rate);
            filter->SetFreq(c.freq);
            filter->SetGain(gain);
            filter->SetQ(c.q);
            // Settling first lets the gliding settings reach their targets, so the impulse
            // response reflects the final coefficients.
            processSilence(*filter, kSettleSamples);
            const auto h = impulseResponse(*filter, c.rate);
            std::vector<std::complex<double>> r;
            for (const double f : probes)
                r.push_back(responseAt(h, f, c.rate));
            return r;
        };
        const auto boost = measure(c.gain);
        const auto cut = measure(-c.gain);
        for (std::size_t i = 0; i < boost.size(); ++i)
            EXPECT_NEAR(std::abs(boost[i] * cut[i] - 1.0), 0.0, 1e-9) << c.freq << " at " << probes[i];
        // The magnitude at the band frequency must exceed 1.1, so two flat responses cannot pass
        // the product check.
        EXPECT_GT(std::abs(boost[2]), 1.1); // not trivially flat
    }
}

//==============================================================================
TEST(FilterOrder4, MixFadesToNothingAtZeroDecibels)
{
    Probe<CLowShelf> filter;
    filter.SetSampleRate(44100.0);
    filter.SetFreq(95.0);
    // The mix starts at 1 and heads toward 0 at the default 0 dB gain.
    EXPECT_EQ(filter.mMix, 1.0);
    processSilence(filter, 17);
    // The mix moves a sixteenth of the usual part of the way per tick.
    EXPECT_NEAR(filter.mMix, 1.0 - std::exp(-0.4) / 16.0, 1e-15);
    processSilence(filter, kSettleSamples * 2);
    // After two settle periods the mix is close enough to zero that the band passes noise through
    // to within 1e-11.
    EXPECT_LT(std::abs(filter.mMix), 1e-12);

    const auto input = noise(2000);
    auto output = input;
    filter.ProcessAudio(output.data(), static_cast<long>(output.size()));
    for (std::size_t i = 0; i < input.size(); ++i)
        ASSERT_NEAR(output[i], input[i], 1e-11) << i;
}

TEST(FilterOrder4, MixApproachesTheCutAmount)
{
    Probe<CLowShelf> filter;
    settle(filter, 44100.0, 160.0, -16.0);
    processSilence(filter, kSettleSamples);
    // The mix settles at 10^(gain / 20) - 1; for -16 dB that is 10^-0.8 - 1, about -0.84.
    EXPECT_NEAR(filter.mMix, std::pow(10.0, -0.8) - 1.0, 1e-9);
}

//==============================================================================
TEST(FilterBypass, LeavesTheBlockAndAllStateAsTheyWere)
{
    Probe<CParametric> filter;
    // reference gets identical settings and input but is never bypassed, so it shows the output
    // the filter would give if the bypassed block had never come.
    Probe<CParametric> reference;
    for (auto* f : {&filter, &reference})
    {
        f->SetSampleRate(44100.0);
        f->SetFreq(800.0);
        f->SetGain(9.0);
        f->SetQ(2.0);
    }
    auto first = noise(1000, 1);
    auto firstRef = first;
    filter.ProcessAudio(first.data(), 1000);
    reference.ProcessAudio(firstRef.data(), 1000);

    const int counter = filter.mTickCounter;
    const double freq = filter.mFreq;
    // These samples of tick counter, smoothed frequency and input and output history must survive
    // the bypassed block unchanged.
    const double x = filter.mX[0][1], y = filter.mY[0][0];

    const auto bypassedInput = noise(777, 2);
    auto bypassed = bypassedInput;
    filter.SetBypassed(true);
    filter.ProcessAudio(bypassed.data(), static_cast<long>(bypassed.size()));
    filter.SetBypassed(false);

    EXPECT_EQ(bypassed, bypassedInput);
    EXPECT_EQ(filter.mTickCounter, counter);
    EXPECT_EQ(filter.mFreq, freq);
    EXPECT_EQ(filter.mX[0][1], x);
    EXPECT_EQ(filter.mY[0][0], y);

    // It resumes exactly where it stopped, as if the bypassed block had never come.
    auto next = noise(3000, 3);
    auto nextRef = next;
    filter.ProcessAudio(next.data(), 3000);
    reference.ProcessAudio(nextRef.data(), 3000);
    EXPECT_EQ(next, nextRef);
}

//==============================================================================
TEST(FilterSettings, NonFiniteValuesAreIgnored)
{
    // The valid settings are applied first; each non-finite value that follows must leave the
    // earlier target in place, so settling still reaches 1000 Hz, 6 dB and Q 1.
    Probe<CParametric> filter;
    filter.SetSampleRate(44100.0);
    filter.SetFreq(1000.0);
    filter.SetGain(6.0);
    filter.SetQ(1.0);
    filter.SetFreq(std::numeric_limits<double>::quiet_NaN());
    filter.SetGain(std::numeric_limits<double>::infinity());
    filter.SetQ(-std::numeric_limits<double>::infinity());
    auto block = noise(kSettleSamples);
    filter.ProcessAudio(block.data(), static_cast<long>(block.size()));
    EXPECT_EQ(filter.mFreq, 1000.0);
    EXPECT_EQ(filter.mGain, 6.0);
    EXPECT_EQ(filter.mQ, 1.0);
    for (const double v : block)
        ASSERT_TRUE(std::isfinite(v));
}

TEST(FilterSettings, HasChangedLooksOnlyAtTheDimensionsInUse)
{
    // HasChanged takes gain, frequency and Q, but for the highpass only frequency counts: changing
    // gain and Q alone returns false.
    Probe<CHighpass> filter;
    filter.SetSampleRate(44100.0);
    filter.Update(0.0, 100.0, 0.0, true);
    EXPECT_FALSE(filter.HasChanged(0.0, 100.0, 0.0));
    EXPECT_FALSE(filter.HasChanged(6.0, 100.0, 2.0));
    EXPECT_TRUE(filter.HasChanged(6.0, 120.0, 2.0));
    EXPECT_TRUE(filter.HasChanged(0.0, 120.0, 0.0));

    // With the flag false, nothing is applied when HasChanged is false, so the smoothed gain stays
    // 0 even though 6 was passed.
    filter.Update(6.0, 100.0, 2.0, false); // nothing in use changed: stays as it was
    EXPECT_EQ(filter.mGain, 0.0);
    filter.Update(6.0, 100.0, 2.0, true);
    EXPECT_EQ(filter.mGain, 6.0);
}

TEST(FilterSettings, SettersFromAnotherThreadWhileProcessing)
{
    CParametric filter;
    filter.SetSampleRate(48000.0);
    std::atomic<bool> done{false};
    // The writer cycles through frequencies of 100 to 5050 Hz, gains of -16 to 16 dB and Q values
    // of 0.667 to 3.667 until done is set, while the main thread processes 400 blocks.
    std::thread writer(
        [&]
        {
            for (int i = 0; !done.load(); ++i)
            {
                filter.SetFreq(100.0 + (i % 100) * 50.0);
                filter.SetGain(-16.0 + (i % 33));
                filter.SetQ(0.667 + (i % 7) * 0.5);
            }
        });
    bool allFinite = true;
    for (int i = 0; i < 400; ++i)
    {
        auto block = noise(512, static_cast<unsigned>(i));
        filter.ProcessAudio(block.data(), static_cast<long>(block.size()));
        for (const double v : block)
            allFinite = allFinite && std::isfinite(v);
    }
    done = true;
    writer.join();
    // The only check is that every output sample stays finite.
    EXPECT_TRUE(allFinite);
}

//==============================================================================
TEST(FilterArray, HoldsIndependentFiltersPerChannel)
{
    // size() is a compile-time constant equal to the template count.
    ArrayFilter<CParametric, 2> pair;
    static_assert(ArrayFilter<CParametric, 2>::size() == 2);
    for (int ch = 0; ch < 2; ++ch)
    {
        pair[ch].SetSampleRate(44100.0);
        pair[ch].SetFreq(1000.0);
        // Only channel 0 gets a boost; channel 1 stays at 0 dB, so its output must match its input
        // while channel 0's must not.
        pair[ch].SetGain(ch == 0 ? 12.0 : 0.0);
        pair[ch].SetQ(1.0);
    }
    auto left = noise(kSettleSamples, 4);
    auto right = left;
    pair[0].ProcessAudio(left.data(), static_cast<long>(left.size()));
    pair[1].ProcessAudio(right.data(), static_cast<long>(right.size()));
    // The same seed rebuilds the original input that both channels started from.
    const auto input = noise(kSettleSamples, 4);
    double leftChange = 0.0, rightChange = 0.0;
    for (std::size_t i = 0; i < input.size(); ++i)
    {
        leftChange = std::max(leftChange, std::abs(left[i] - input[i]));
        rightChange = std::max(rightChange, std::abs(right[i] - input[i]));
    }
    EXPECT_GT(leftChange, 0.1);
    EXPECT_LT(rightChange, 1e-9); // 0 dB passes audio unchanged
}

} // namespace
} // namespace vesk2::test
