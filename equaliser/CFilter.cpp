/*
 * Runs a table-driven IIR cascade over a block in place. There is always one second-order section;
 * order 3 follows it with a first-order section, and order 4 with a second second-order section
 * that is blended with the dry input. Setters only store atomic targets. The process loops count
 * samples, and at each tick OnTick glides gain and frequency toward the targets, reruns
 * SetupArrays, SetupDest and InterpolateCoefficients when anything moved, and eases every live
 * coefficient through mDest toward mInterpolated.
 */
#include "equaliser/CFilter.h"

#include <algorithm>
#include <cmath>

namespace vesk2
{

namespace
{
constexpr auto relaxed = std::memory_order_relaxed;

// The low shelf's cut rows sit this many entries after its boost rows.
constexpr int kCutRowOffset = 48;

// Order-4 bands tick every 17 samples and smooth at a sixteenth of the usual rate.
constexpr int kOrder4TickInterval = 16;
constexpr double kOrder4SmoothingScale = 0.0625;

void assignGrid(std::vector<double>& grid, const double* values, int count)
{
    // A null or empty array leaves the grid empty, which FindValueInArray treats as a single
    // point: index 0, fraction 0.
    if (values == nullptr || count <= 0)
    {
        grid.clear();
        return;
    }
    grid.assign(values, values + count);
}

// Holds the lower grid index and the fraction of the way to the next point; the zero defaults mean
// a dimension that is not looked up uses only its first entry.
struct GridPoint
{
    int index = 0;
    double fraction = 0.0;
};
} // namespace

CFilter::CFilter() = default;

CFilter::~CFilter() = default;

void CFilter::GiveFreqs(const double* values, int count) { assignGrid(mFreqGrid, values, count); }
void CFilter::GiveGains(const double* values, int count) { assignGrid(mGainGrid, values, count); }
void CFilter::GiveQs(const double* values, int count) { assignGrid(mQGrid, values, count); }

void CFilter::SetSampleRate(double sampleRate)
{
    mSampleRate = sampleRate;
    Recompute();
}

// A non-finite setting would poison the coefficients and the history for good; it is ignored.
void CFilter::SetGain(double gainDb)
{
    if (std::isfinite(gainDb))
        mTargetGain.store(gainDb, relaxed);
}

void CFilter::SetFreq(double freqHz)
{
    if (std::isfinite(freqHz))
        mTargetFreq.store(freqHz, relaxed);
}

void CFilter::SetQ(double q)
{
    if (std::isfinite(q))
        mTargetQ.store(q, relaxed);
}
void CFilter::SetBypassed(bool shouldBeBypassed) { mBypassed = shouldBeBypassed; }

int CFilter::ProcessAudio(double* samples, long numSamples)
{
    if (mBypassed)
        return 0;

    switch (mOrder)
    {
    case 2:
        ProcessAudioOrder2(samples, numSamples);
        break;
    case 3:
        ProcessAudioOrder3(samples, numSamples);
        break;
    case 4:
        ProcessAudioOrder4(samples, numSamples);
        break;
    default:
        break;
    }
    return 0;
}

// The loops run in stretches between ticks with the coefficients and history in locals; a tick
// comes with the sample at which the counter equals the interval, so it falls on the same
// absolute sample whatever the block boundaries are.

void CFilter::ProcessAudioOrder2(double* samples, long numSamples)
{
    long done = 0;
    while (done < numSamples)
    {
        // Counts the samples left up to and including the tick sample. With interval 256 and
        // counter 250 this is 7, so the tick comes after the 7th sample.
        const long untilTick = std::max(1L, static_cast<long>(mTickInterval) - mTickCounter + 1);
        const long run = std::min(numSamples - done, untilTick);

        const double b0 = mNum[0][0], b1 = mNum[0][1], b2 = mNum[0][2];
        const double a1 = mDen[0][1], a2 = mDen[0][2];
        double x1 = mX[0][1], x2 = mX[0][2], y1 = mY[0][0], y2 = mY[0][1];
        double x = mX[0][0];

        double* const end = samples + done + run;
        for (double* s = samples + done; s != end; ++s)
        {
            x = *s;
            // Direct form I, with the leading denominator taken as 1.
            const double y = ((b0 * x + b1 * x1) + b2 * x2) - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            *s = y;
        }

        mX[0][0] = x;
        mX[0][1] = x1;
        mX[0][2] = x2;
        mY[0][0] = y1;
        mY[0][1] = y2;
        done += run;

        // A stretch that stopped at the block's end instead just advances the counter: 250 plus a
        // 3-sample remainder gives 253, and the next block continues from there.
        if (run == untilTick)
        {
            OnTick();
            mTickCounter = 0;
        }
        else
        {
            mTickCounter += static_cast<int>(run);
        }
    }
}

void CFilter::ProcessAudioOrder3(double* samples, long numSamples)
{
    long done = 0;
    while (done < numSamples)
    {
        const long untilTick = std::max(1L, static_cast<long>(mTickInterval) - mTickCounter + 1);
        const long run = std::min(numSamples - done, untilTick);

        const double b0 = mNum[0][0], b1 = mNum[0][1], b2 = mNum[0][2];
        const double a1 = mDen[0][1], a2 = mDen[0][2];
        const double c0 = mNum[1][0], c1 = mNum[1][1], d1 = mDen[1][1];
        double x1 = mX[0][1], x2 = mX[0][2], y1 = mY[0][0], y2 = mY[0][1];
        double u1 = mX[1][1], z1 = mY[1][0];
        double x = mX[0][0], u = mX[1][0];

        double* const end = samples + done + run;
        for (double* s = samples + done; s != end; ++s)
        {
            x = *s;
            const double y = ((b0 * x + b1 * x1) + b2 * x2) - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;

            // The first section's output feeds a first-order section: z = c0*u + c1*u1 - d1*z1.
            u = y;
            const double z = (c0 * u + c1 * u1) - d1 * z1;
            u1 = u;
            z1 = z;
            *s = z;
        }

        mX[0][0] = x;
        mX[0][1] = x1;
        mX[0][2] = x2;
        mY[0][0] = y1;
        mY[0][1] = y2;
        mX[1][0] = u;
        mX[1][1] = u1;
        mY[1][0] = z1;
        done += run;

        if (run == untilTick)
        {
            OnTick();
            mTickCounter = 0;
        }
        else
        {
            mTickCounter += static_cast<int>(run);
        }
    }
}

void CFilter::ProcessAudioOrder4(double* samples, long numSamples)
{
    mTickInterval = kOrder4TickInterval;

    long done = 0;
    while (done < numSamples)
    {
        // If the counter already exceeds the interval, for instance 100 when the interval has just
        // dropped from 256 to 16, the difference is negative and std::max makes the tick come
        // after the next sample.
        const long untilTick = std::max(1L, static_cast<long>(mTickInterval) - mTickCounter + 1);
        const long run = std::min(numSamples - done, untilTick);

        const double b0 = mNum[0][0], b1 = mNum[0][1], b2 = mNum[0][2];
        const double a1 = mDen[0][1], a2 = mDen[0][2];
        const double c0 = mNum[1][0], c1 = mNum[1][1], c2 = mNum[1][2];
        const double d1 = mDen[1][1], d2 = mDen[1][2];
        // The output is the second section's result scaled by mix, plus the dry input, so a mix of
        // 0 passes the input through unchanged.
        const double mix = mMix;
        double x1 = mX[0][1], x2 = mX[0][2], y1 = mY[0][0], y2 = mY[0][1];
        double u1 = mX[1][1], u2 = mX[1][2], z1 = mY[1][0], z2 = mY[1][1];
        double x = mX[0][0], u = mX[1][0];

        double* const end = samples + done + run;
        for (double* s = samples + done; s != end; ++s)
        {
            x = *s;
            const double y = ((b0 * x + b1 * x1) + b2 * x2) - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;

            u = y;
            const double z = ((c0 * u + c1 * u1) + c2 * u2) - d1 * z1 - d2 * z2;
            u2 = u1;
            u1 = u;
            z2 = z1;
            z1 = z;
            *s = z * mix + x;
        }

        mX[0][0] = x;
        mX[0][1] = x1;
        mX[0][2] = x2;
        mY[0][0] = y1;
        mY[0][1] = y2;
        mX[1][0] = u;
        mX[1][1] = u1;
        mX[1][2] = u2;
        mY[1][0] = z1;
        mY[1][1] = z2;
        done += run;

        if (run == untilTick)
        {
            OnTick();
            mTickCounter = 0;
        }
        else
        {
            mTickCounter += static_cast<int>(run);
        }
    }
}

void CFilter::OnTick()
{
    const double targetGain = mTargetGain.load(relaxed);
    const double targetFreq = mTargetFreq.load(relaxed);
    const double targetQ = mTargetQ.load(relaxed);

    bool moved = false;
    if (targetGain != mGain)
    {
        // Gain and frequency glide through Interpolate, covering 10% of the remaining distance per
        // tick.
        mGain = Interpolate(mGain, targetGain);
        moved = true;
    }
    if (targetFreq != mFreq)
    {
        mFreq = Interpolate(mFreq, targetFreq);
        moved = true;
    }
    if (targetQ != mQ)
    {
        mQ = targetQ;
        moved = true;
    }

    if (moved)
        Recompute();

    const bool order4 = mOrder == 4;
    // s is the share of the gap closed per tick: about 0.670 normally and 0.670 times 0.0625,
    // about 0.042, for order 4. A live value of 0 aiming at 1 reaches 0.670 after one tick.
    const double s = order4 ? mSmoothing * kOrder4SmoothingScale : mSmoothing;
    // Order 4 also eases the mix slot, which comes after its table coefficients; the count is
    // capped at the 11 slots.
    const int n = std::min(order4 ? mNumCoefficients + 1 : mNumCoefficients, kMaxSlots);
    for (int k = 0; k < n; ++k)
        if (double* const live = mDest[k])
            *live = mInterpolated[k] * s + *live * (1.0 - s);
}

void CFilter::InterpolateCoefficients()
{
    GridPoint q, g, f;
    // The sign of the gain picks boost or cut; the gain grid is searched with its magnitude.
    const bool cut = mGain < 0.0;

    if (mUseQ)
        FindValueInArray(mQ, mQGrid.data(), static_cast<int>(mQGrid.size()), &q.fraction, &q.index);
    if (mUseFreq)
        FindValueInArray(mFreq, mFreqGrid.data(), static_cast<int>(mFreqGrid.size()), &f.fraction, &f.index);
    if (mUseGain)
        FindValueInArray(std::abs(mGain), mGainGrid.data(), static_cast<int>(mGainGrid.size()), &g.fraction, &g.index);

    if (mOrder == 4 && cut)
        f.index += kCutRowOffset;

    InterpolateAt(q.index, q.fraction, g.index, g.fraction, f.index, f.fraction);

    if (mOrder == 4)
    {
        // The mix slot does not come from a table. It is the linear gain minus 1: 6 dB gives
        // 10^0.3 - 1, about 0.995, and 0 dB gives 0, which leaves only the dry input.
        if (mNumCoefficients < kMaxSlots)
            mInterpolated[mNumCoefficients] = std::pow(10.0, mGain / 20.0) - 1.0;
    }
    else if (mOrder == 2 && cut)
    {
        // Order 2 reads the boost at the same magnitude and then inverts it.
        InvertFirstSection();
    }
}

// Trilinear lookup, with each table laid out as nF*(nG*q + g) + f. For nF 10, nG 5, qi 2, gi 3 and
// fi 4, the lower corner is entry 134, its frequency neighbour is 135 and its gain neighbour is
// 144.
void CFilter::InterpolateAt(int qi, double fq, int gi, double fg, int fi, double ff)
{
    // Dimensions not in use have a single point: their upper corner is never weighted.
    const int nF = std::max(1, static_cast<int>(mFreqGrid.size()));
    const int nG = std::max(1, static_cast<int>(mGainGrid.size()));
    // A step of 0 makes an unused dimension's upper neighbour the lower entry itself, so no row
    // beyond the grid is read.
    const int fStep = mUseFreq ? 1 : 0;
    const int gStep = mUseGain ? 1 : 0;
    // At most 10 table slots are filled here; slot 10 holds the order-4 mix, which is set after
    // this call.
    const int n = std::min(mNumCoefficients, kMaxTables);

    for (int k = 0; k < n; ++k)
    {
        const double* const t = mTables[k];
        if (t == nullptr)
        {
            mInterpolated[k] = 0.0;
            continue;
        }

        const auto alongFreq = [&](int row)
        {
            const double lower = t[row + fi];
            return ff == 0.0 ? lower : (1.0 - ff) * lower + ff * t[row + fi + fStep];
        };
        const auto alongGain = [&](int block)
        {
            const double lower = alongFreq(nF * (nG * block + gi));
            return fg == 0.0 ? lower : (1.0 - fg) * lower + fg * alongFreq(nF * (nG * block + gi + gStep));
        };

        if (mUseQ)
        {
            const double lower = alongGain(qi);
            mInterpolated[k] = fq == 0.0 ? lower : (1.0 - fq) * lower + fq * alongGain(qi + 1);
        }
        else
        {
            mInterpolated[k] = alongGain(0);
        }
    }
}

void CFilter::InvertFirstSection()
{
    // A cut is the exact reciprocal of the boost of the same size: swap numerator and
    // denominator and normalise the new leading coefficient to 1.
    const double b0 = mInterpolated[0], b1 = mInterpolated[1], b2 = mInterpolated[2];
    const double a1 = mInterpolated[3], a2 = mInterpolated[4];
    mInterpolated[0] = 1.0 / b0;
    mInterpolated[1] = a1 / b0;
    mInterpolated[2] = a2 / b0;
    mInterpolated[3] = b1 / b0;
    mInterpolated[4] = b2 / b0;
}

void CFilter::CalculateCoefficients() { Recompute(); }

void CFilter::Recompute()
{
    // SetupArrays must run first, because the interpolation reads the mTables and mNumCoefficients
    // that it sets.
    SetupArrays();
    SetupDest();
    InterpolateCoefficients();
}

void CFilter::SetupDest()
{
    // Cleared first so that slots left over from a larger earlier order do not stay live.
    std::fill(std::begin(mDest), std::end(mDest), nullptr);
    switch (mOrder)
    {
    case 2:
        SetupDestOrder2();
        break;
    case 3:
        SetupDestOrder3();
        break;
    case 4:
        SetupDestOrder4();
        break;
    default:
        break;
    }
}

// The slot order b0, b1, b2, a1, a2 must match the order of the tables' coefficients;
// InvertFirstSection relies on it too.
void CFilter::SetupDestOrder2()
{
    mDest[0] = &mNum[0][0];
    mDest[1] = &mNum[0][1];
    mDest[2] = &mNum[0][2];
    mDest[3] = &mDen[0][1];
    mDest[4] = &mDen[0][2];
    mDen[0][0] = 1.0;
}

void CFilter::SetupDestOrder3()
{
    SetupDestOrder2();
    mDest[5] = &mNum[1][0];
    mDest[6] = &mNum[1][1];
    mDest[7] = &mDen[1][1];
    mDen[1][0] = 1.0;
}

void CFilter::SetupDestOrder4()
{
    SetupDestOrder2();
    mDest[5] = &mNum[1][0];
    mDest[6] = &mNum[1][1];
    mDest[7] = &mNum[1][2];
    mDest[8] = &mDen[1][1];
    mDest[9] = &mDen[1][2];
    // Slot 10 is the mix, which InterpolateCoefficients fills rather than a table.
    mDest[10] = &mMix;
    mDen[1][0] = 1.0;
}

// Sets the current values directly and recomputes, but leaves the targets untouched; if they
// differ, the next tick glides back toward them.
void CFilter::Update(double gain, double freq, double q, bool force)
{
    if (!force && !HasChanged(gain, freq, q))
        return;

    mGain = gain;
    mFreq = freq;
    mQ = q;
    Recompute();
}

bool CFilter::HasChanged(double gain, double freq, double q) const
{
    // A change counts only in a dimension the tables span; any one of them is enough.
    return (mUseGain && gain != mGain) || (mUseFreq && freq != mFreq) || (mUseQ && q != mQ);
}

// Assumes an ascending grid. For {20, 100, 1000} and 550: i = 1 and fraction (550-100)/900 = 0.5.
// 2000 clamps to 1000, i stops at 2 and is capped to 1, fraction 1. 10 clamps to 20, giving i 0
// and fraction 0.
void CFilter::FindValueInArray(double value, const double* array, int count, double* fraction, int* index) const
{
    if (array == nullptr || count < 2)
    {
        *fraction = 0.0;
        *index = 0;
        return;
    }

    Clamp(array[0], &value, array[count - 1]);

    int i = 0;
    while (i < count - 1 && value >= array[i + 1])
        ++i;
    // The cap keeps array[i + 1] inside the grid when the value sits on the last point.
    i = std::min(i, count - 2);

    *index = i;
    *fraction = (value - array[i]) / (array[i + 1] - array[i]);
}

void CFilter::Clamp(double low, double* value, double high) const
{
    if (*value < low)
        *value = low;
    else if (*value > high)
        *value = high;
}

double CFilter::Interpolate(double current, double target) const
{
    // Snaps to the target once within 2% of its magnitude; otherwise moves 10% of the gap. From 0
    // toward 10 the steps are 1, 1.9, 2.71 and so on, until the gap drops under 0.2.
    if (std::abs(current - target) < std::abs(target / 50.0))
        return target;
    return current + (target - current) * 0.1;
}

} // namespace vesk2
