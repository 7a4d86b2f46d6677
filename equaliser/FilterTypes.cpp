/*
 * Defines the five equaliser filter types on top of CFilter. Each constructor sets the order,
 * chooses which controls are used and hands over its value lists. Each SetupArrays picks one row
 * of table pointers for the current sample rate and copies it into mTables. rateSetIndex chooses
 * the row and pointAt does the copy, so all five types share one lookup rule. The row chosen
 * follows whatever mSampleRate holds when SetupArrays runs.
 */
#include "equaliser/FilterTypes.h"

#include <cmath>

namespace vesk2
{

// Returns the row index into each SetupArrays table. Because the rate is truncated, 48000.9 picks
// row 1. A rate of 47999.9 truncates to 47999, matches nothing and falls back to row 0; negative
// and infinite rates also give row 0.
int rateSetIndex(double sampleRate) noexcept
{
    // Exact comparison of the truncated rate; anything unlisted (NaN included) runs the 44100 set.
    const double truncated = std::trunc(sampleRate);
    if (truncated == 48000.0)
        return 1;
    if (truncated == 88200.0)
        return 2;
    if (truncated == 96000.0)
        return 3;
    if (truncated == 176400.0)
        return 4;
    if (truncated == 192000.0)
        return 5;
    return 0;
}

namespace
{
// Copies the row for the sample rate into tables. The array reference lets the compiler take both
// dimensions from the table itself. tables must have room for NumSlots pointers, and each
// SetupArrays sets mNumCoefficients to that same count.
template<typename Table, std::size_t NumSets, std::size_t NumSlots>
void pointAt(const Table* const (&sets)[NumSets][NumSlots], double sampleRate, const double** tables)
{
    // Each SetupArrays table has six rows, matching the 0 to 5 range of rateSetIndex; a table with
    // fewer rows would be read past its end.
    const auto& set = sets[rateSetIndex(sampleRate)];
    for (std::size_t k = 0; k < NumSlots; ++k)
        tables[k] = set[k];
}
} // namespace

//==============================================================================
const double CHighpass::mFrequencies[16] = {20,  33,   56,   95,   160,  270,  460,  540,
                                            800, 1150, 1600, 2300, 3200, 4600, 6400, 0};

CHighpass::CHighpass()
{
    mOrder = 3;
    mUseFreq = true;
    // Only 15 is passed as the count, so the trailing 0 in mFrequencies is not among the values
    // handed over.
    GiveFreqs(mFrequencies, 15);
}

CHighpass::~CHighpass() = default;

void CHighpass::SetupArrays()
{
    // Each row is one rate set in rateSetIndex order, and column k is the table that lands in slot
    // k of mTables. The row order must stay in step with rateSetIndex.
    static const double* const sets[6][8] = {
        {mN00_44100, mN01_44100, mN02_44100, mD01_44100, mD02_44100, mN10_44100, mN11_44100, mD11_44100},
        {mN00_48000, mN01_48000, mN02_48000, mD01_48000, mD02_48000, mN10_48000, mN11_48000, mD11_48000},
        {mN00_88200, mN01_88200, mN02_88200, mD01_88200, mD02_88200, mN10_88200, mN11_88200, mD11_88200},
        {mN00_96000, mN01_96000, mN02_96000, mD01_96000, mD02_96000, mN10_96000, mN11_96000, mD11_96000},
        {mN00_176400, mN01_176400, mN02_176400, mD01_176400, mD02_176400, mN10_176400, mN11_176400, mD11_176400},
        {mN00_192000, mN01_192000, mN02_192000, mD01_192000, mD02_192000, mN10_192000, mN11_192000, mD11_192000},
    };
    pointAt(sets, mSampleRate, mTables);
    // Must equal the row length of eight, so the count matches the pointers just copied.
    mNumCoefficients = 8;
}

//==============================================================================
const double CLowShelf::mFrequencies[6] = {33, 56, 95, 160, 270, 460};
const double CLowShelf::mGains[16] = {2, 4, 6, 8, 10, 12, 14, 16, -2, -4, -6, -8, -10, -12, -14, -16};

CLowShelf::CLowShelf()
{
    mOrder = 4;
    mUseGain = true;
    mUseFreq = true;
    GiveFreqs(mFrequencies, 6);
    GiveGains(mGains, 8);
}

CLowShelf::~CLowShelf() = default;

void CLowShelf::SetupArrays()
{
    // The tables whose first digit is 2 are the first section, those with 1 the second.
    static const double* const sets[6][10] = {
        {mN20_44100, mN21_44100, mN22_44100, mD21_44100, mD22_44100, mN10_44100, mN11_44100, mN12_44100, mD11_44100,
         mD12_44100},
        {mN20_48000, mN21_48000, mN22_48000, mD21_48000, mD22_48000, mN10_48000, mN11_48000, mN12_48000, mD11_48000,
         mD12_48000},
        {mN20_88200, mN21_88200, mN22_88200, mD21_88200, mD22_88200, mN10_88200, mN11_88200, mN12_88200, mD11_88200,
         mD12_88200},
        {mN20_96000, mN21_96000, mN22_96000, mD21_96000, mD22_96000, mN10_96000, mN11_96000, mN12_96000, mD11_96000,
         mD12_96000},
        {mN20_176400, mN21_176400, mN22_176400, mD21_176400, mD22_176400, mN10_176400, mN11_176400, mN12_176400,
         mD11_176400, mD12_176400},
        {mN20_192000, mN21_192000, mN22_192000, mD21_192000, mD22_192000, mN10_192000, mN11_192000, mN12_192000,
         mD11_192000, mD12_192000},
    };
    pointAt(sets, mSampleRate, mTables);
    // Ten slots here, two more than the third-order types, because each of the two sections lists
    // three N tables and two D tables.
    mNumCoefficients = 10;
}

//==============================================================================
const double CParametric::mFrequencies[20] = {33,   50,   75,   100,  150,  200,  300,  400,   600,   800,
                                              1200, 1600, 2400, 3200, 4800, 6400, 9600, 12800, 15000, 18000};
const double CParametric::mGains[9] = {0, 1.4291, 2.8937, 4.4338, 6.1005, 7.9658, 10.1446, 12.8457, 16};
const double CParametric::mQs[4] = {0.667, 1, 2, 4};

CParametric::CParametric()
{
    mOrder = 2;
    mUseGain = true;
    mUseFreq = true;
    mUseQ = true;
    GiveFreqs(mFrequencies, 20);
    GiveGains(mGains, 9);
    // Frequency, gain and Q are all enabled; this is the only type here that sets mUseQ.
    GiveQs(mQs, 4);
}

CParametric::~CParametric() = default;

void CParametric::SetupArrays()
{
    // Same five-slot layout as CHighShelf; the two types differ only in their tables and value
    // lists.
    static const double* const sets[6][5] = {
        {mN0_44100, mN1_44100, mN2_44100, mD1_44100, mD2_44100},
        {mN0_48000, mN1_48000, mN2_48000, mD1_48000, mD2_48000},
        {mN0_88200, mN1_88200, mN2_88200, mD1_88200, mD2_88200},
        {mN0_96000, mN1_96000, mN2_96000, mD1_96000, mD2_96000},
        {mN0_176400, mN1_176400, mN2_176400, mD1_176400, mD2_176400},
        {mN0_192000, mN1_192000, mN2_192000, mD1_192000, mD2_192000},
    };
    pointAt(sets, mSampleRate, mTables);
    mNumCoefficients = 5;
}

//==============================================================================
const double CHighShelf::mFrequencies[6] = {3300, 4700, 6800, 10000, 15000, 18000};
const double CHighShelf::mGains[9] = {0, 0.9154, 1.877, 2.94, 4.185, 5.736, 7.833, 11, 16};

CHighShelf::CHighShelf()
{
    mOrder = 2;
    mUseGain = true;
    mUseFreq = true;
    GiveFreqs(mFrequencies, 6);
    GiveGains(mGains, 9);
}

CHighShelf::~CHighShelf() = default;

void CHighShelf::SetupArrays()
{
    static const double* const sets[6][5] = {
        {mN0_44100, mN1_44100, mN2_44100, mD1_44100, mD2_44100},
        {mN0_48000, mN1_48000, mN2_48000, mD1_48000, mD2_48000},
        {mN0_88200, mN1_88200, mN2_88200, mD1_88200, mD2_88200},
        {mN0_96000, mN1_96000, mN2_96000, mD1_96000, mD2_96000},
        {mN0_176400, mN1_176400, mN2_176400, mD1_176400, mD2_176400},
        {mN0_192000, mN1_192000, mN2_192000, mD1_192000, mD2_192000},
    };
    pointAt(sets, mSampleRate, mTables);
    mNumCoefficients = 5;
}

//==============================================================================
const double CLowpass::mFrequencies[16] = {100,  160,  270,  460,  540,  800,   1150,  1600,
                                           2300, 3200, 4600, 6400, 6800, 10000, 15000, 18000};

CLowpass::CLowpass()
{
    mOrder = 3;
    mUseFreq = true;
    // Unlike CHighpass, all sixteen frequencies are handed over.
    GiveFreqs(mFrequencies, 16);
}

CLowpass::~CLowpass() = default;

void CLowpass::SetupArrays()
{
    static const double* const sets[6][8] = {
        {mN00_44100, mN01_44100, mN02_44100, mD01_44100, mD02_44100, mN10_44100, mN11_44100, mD11_44100},
        {mN00_48000, mN01_48000, mN02_48000, mD01_48000, mD02_48000, mN10_48000, mN11_48000, mD11_48000},
        {mN00_88200, mN01_88200, mN02_88200, mD01_88200, mD02_88200, mN10_88200, mN11_88200, mD11_88200},
        {mN00_96000, mN01_96000, mN02_96000, mD01_96000, mD02_96000, mN10_96000, mN11_96000, mD11_96000},
        {mN00_176400, mN01_176400, mN02_176400, mD01_176400, mD02_176400, mN10_176400, mN11_176400, mD11_176400},
        {mN00_192000, mN01_192000, mN02_192000, mD01_192000, mD02_192000, mN10_192000, mN11_192000, mD11_192000},
    };
    pointAt(sets, mSampleRate, mTables);
    // Same eight-slot layout as CHighpass, so both set the same count.
    mNumCoefficients = 8;
}

} // namespace vesk2
