/*
 * Declares the equaliser's five CFilter types. Each keeps its selectable values, and one
 * coefficient table per name and sample-rate set, as static read-only arrays, so every instance
 * shares them and SetupArrays only swaps pointers. The local macro writes the six rate-suffixed
 * declarations for a table name. It is undefined at the end so it reaches no other header.
 */
#pragma once

#include "equaliser/CFilter.h"

namespace vesk2
{

// One read-only table per sample-rate set; the definitions are generated.
#define VESK2_RATE_TABLES(name, size)                                                                                  \
    static const double name##_44100[size];                                                                            \
    static const double name##_48000[size];                                                                            \
    static const double name##_88200[size];                                                                            \
    static const double name##_96000[size];                                                                            \
    static const double name##_176400[size];                                                                           \
    static const double name##_192000[size];

/** Index of the table set for a sample rate: 0 (44100, also every unlisted rate), 1 (48000),
    2 (88200), 3 (96000), 4 (176400) or 5 (192000). The rate is truncated toward zero. */
int rateSetIndex(double sampleRate) noexcept;

/** Third-order high-pass (15 frequencies). */
class CHighpass : public CFilter
{
public:
    CHighpass();
    ~CHighpass() override;
    void SetupArrays() override;

    // Sixteen slots, but the constructor passes fifteen as the count; the last slot holds 0.
    static const double mFrequencies[16];
    // Each line declares six arrays named like mN00_44100. The suffixes must match the pointers
    // listed in the SetupArrays rows, or those rows will not compile.
    VESK2_RATE_TABLES(mN00, 16)
    VESK2_RATE_TABLES(mN01, 16)
    VESK2_RATE_TABLES(mN02, 16)
    VESK2_RATE_TABLES(mD01, 16)
    VESK2_RATE_TABLES(mD02, 16)
    VESK2_RATE_TABLES(mN10, 16)
    VESK2_RATE_TABLES(mN11, 16)
    VESK2_RATE_TABLES(mD11, 16)
};

/** Low shelf: fourth-order parallel path (6 frequencies, 8 boost rows, 8 cut rows). */
class CLowShelf : public CFilter
{
public:
    CLowShelf();
    ~CLowShelf() override;
    void SetupArrays() override;

    static const double mFrequencies[6];
    static const double mGains[16];
    // 96 entries each, equal to the six frequencies times the sixteen gains declared above.
    VESK2_RATE_TABLES(mN20, 96)
    VESK2_RATE_TABLES(mN21, 96)
    VESK2_RATE_TABLES(mN22, 96)
    VESK2_RATE_TABLES(mD21, 96)
    VESK2_RATE_TABLES(mD22, 96)
    VESK2_RATE_TABLES(mN10, 96)
    VESK2_RATE_TABLES(mN11, 96)
    VESK2_RATE_TABLES(mN12, 96)
    VESK2_RATE_TABLES(mD11, 96)
    VESK2_RATE_TABLES(mD12, 96)
};

/** Parametric peak (20 frequencies, 9 gains, 4 Qs); used by both mid bands. */
class CParametric : public CFilter
{
public:
    CParametric();
    ~CParametric() override;
    void SetupArrays() override;

    static const double mFrequencies[20];
    static const double mGains[9];
    static const double mQs[4];
    // 720 entries each, equal to 20 frequencies times 9 gains times 4 Qs.
    VESK2_RATE_TABLES(mN0, 720)
    VESK2_RATE_TABLES(mN1, 720)
    VESK2_RATE_TABLES(mN2, 720)
    VESK2_RATE_TABLES(mD1, 720)
    VESK2_RATE_TABLES(mD2, 720)
};

/** High shelf (6 frequencies, 9 gains). */
class CHighShelf : public CFilter
{
public:
    CHighShelf();
    ~CHighShelf() override;
    void SetupArrays() override;

    static const double mFrequencies[6];
    static const double mGains[9];
    // 54 entries each, equal to 6 frequencies times 9 gains.
    VESK2_RATE_TABLES(mN0, 54)
    VESK2_RATE_TABLES(mN1, 54)
    VESK2_RATE_TABLES(mN2, 54)
    VESK2_RATE_TABLES(mD1, 54)
    VESK2_RATE_TABLES(mD2, 54)
};

/** Third-order low-pass (16 frequencies). */
class CLowpass : public CFilter
{
public:
    CLowpass();
    ~CLowpass() override;
    void SetupArrays() override;

    static const double mFrequencies[16];
    // Same table names and sizes as CHighpass, but separate arrays, so the two types never share
    // coefficients.
    VESK2_RATE_TABLES(mN00, 16)
    VESK2_RATE_TABLES(mN01, 16)
    VESK2_RATE_TABLES(mN02, 16)
    VESK2_RATE_TABLES(mD01, 16)
    VESK2_RATE_TABLES(mD02, 16)
    VESK2_RATE_TABLES(mN10, 16)
    VESK2_RATE_TABLES(mN11, 16)
    VESK2_RATE_TABLES(mD11, 16)
};

#undef VESK2_RATE_TABLES

} // namespace vesk2
