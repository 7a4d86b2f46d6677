/*
 * Checks the static coefficient tables directly, without running any filter. Several hand-picked
 * entries must equal literal values bit for bit, and every entry of every band at every rate must
 * have all its poles inside the unit circle. Band groups one band's table pointers into a first
 * section and an optional second section, and VESK_RATE_BANDS builds the five Bands for one rate
 * by pasting that rate into the table names, so allBands returns thirty.
 */
#include "equaliser/FilterTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// The checked-in tables: the fixed rows stand exactly and every section is stable.

namespace vesk2
{
namespace
{

TEST(FilterTables, FixedRowsStandExactly)
{
    // Each row names the tables of one band, an entry index that is read from every one of them,
    // and the value expected in each slot, in the same order.
    const struct
    {
        const char* name;
        std::vector<const double*> slots;
        int entry;
        std::vector<double> values;
    } rows[] = {
        {"low shelf +2 dB, 33 Hz",
         {CLowShelf::mN20_44100, CLowShelf::mN21_44100, CLowShelf::mN22_44100, CLowShelf::mD21_44100,
          CLowShelf::mD22_44100, CLowShelf::mN10_44100, CLowShelf::mN11_44100, CLowShelf::mN12_44100,
          CLowShelf::mD11_44100, CLowShelf::mD12_44100},
         0,
         {0.008012644912, 1.450705477e-05, -0.008001497956, -1.984142282, 0.9841679362, 0.03333607921, 0.06666516309,
          0.03332908535, -1.253329002, 0.3866593298}},
        {"low shelf -16 dB, 460 Hz",
         {CLowShelf::mN20_44100, CLowShelf::mN21_44100, CLowShelf::mN22_44100, CLowShelf::mD21_44100,
          CLowShelf::mD22_44100, CLowShelf::mN10_44100, CLowShelf::mN11_44100, CLowShelf::mN12_44100,
          CLowShelf::mD11_44100, CLowShelf::mD12_44100},
         95,
         {0.575842625, 0.03812600918, -0.5376845359, -0.8736095846, -0.05010631708, 0.08066643147, 0.1613351869,
          0.08066875545, -0.9980902954, 0.3207606691}},
        {"parametric Q 0.667, 0 dB, 33 Hz",
         {CParametric::mN0_44100, CParametric::mN1_44100, CParametric::mN2_44100, CParametric::mD1_44100,
          CParametric::mD2_44100},
         0,
         {1, -1.987199168, 0.9872211331, -1.987199168, 0.9872211331}},
        {"parametric Q 4, 16 dB, 600 Hz",
         {CParametric::mN0_44100, CParametric::mN1_44100, CParametric::mN2_44100, CParametric::mD1_44100,
          CParametric::mD2_44100},
         708,
         {1.08048133, -1.96458958, 0.891310845, -1.96457778, 0.9717819648}},
        {"high shelf 0 dB, 3300 Hz",
         {CHighShelf::mN0_44100, CHighShelf::mN1_44100, CHighShelf::mN2_44100, CHighShelf::mD1_44100,
          CHighShelf::mD2_44100},
         0,
         {1, -1.906898423, 0.9092195818, -1.906898423, 0.9092195818}},
        {"high shelf 16 dB, 18000 Hz",
         {CHighShelf::mN0_44100, CHighShelf::mN1_44100, CHighShelf::mN2_44100, CHighShelf::mD1_44100,
          CHighShelf::mD2_44100},
         53,
         {3.383124094, -5.30226366, 2.193671976, -0.7205826102, -0.005012489904}},
    };
    // EXPECT_EQ compares exactly, so each literal must parse to the same double as the table's own
    // literal.
    for (const auto& row : rows)
        for (std::size_t k = 0; k < row.slots.size(); ++k)
            EXPECT_EQ(row.slots[k][row.entry], row.values[k]) << row.name << ", slot " << k;
}

struct Band
{
    const char* name;
    std::vector<const double*> section1; // b0, b1, b2, a1, a2
    std::vector<const double*> section2; // order 3: c0, c1, d1; order 4: c0, c1, c2, d1, d2
    // The number of entries in each table of this band, which is the bound for the stability loop.
    int entries;
};

// #rate turns the rate into text for the name and ##rate pastes it into the table identifiers;
// order-3 bands get a three-slot second section, the low shelf a five-slot one and the order-2
// bands none.
#define VESK_RATE_BANDS(rate)                                                                                          \
    Band{"high-pass " #rate,                                                                                           \
         {CHighpass::mN00_##rate, CHighpass::mN01_##rate, CHighpass::mN02_##rate, CHighpass::mD01_##rate,              \
          CHighpass::mD02_##rate},                                                                                     \
         {CHighpass::mN10_##rate, CHighpass::mN11_##rate, CHighpass::mD11_##rate},                                     \
         15},                                                                                                          \
        Band{"low-pass " #rate,                                                                                        \
             {CLowpass::mN00_##rate, CLowpass::mN01_##rate, CLowpass::mN02_##rate, CLowpass::mD01_##rate,              \
              CLowpass::mD02_##rate},                                                                                  \
             {CLowpass::mN10_##rate, CLowpass::mN11_##rate, CLowpass::mD11_##rate},                                    \
             16},                                                                                                      \
        Band{"low shelf " #rate,                                                                                       \
             {CLowShelf::mN20_##rate, CLowShelf::mN21_##rate, CLowShelf::mN22_##rate, CLowShelf::mD21_##rate,          \
              CLowShelf::mD22_##rate},                                                                                 \
             {CLowShelf::mN10_##rate, CLowShelf::mN11_##rate, CLowShelf::mN12_##rate, CLowShelf::mD11_##rate,          \
              CLowShelf::mD12_##rate},                                                                                 \
             96},                                                                                                      \
        Band{"parametric " #rate,                                                                                      \
             {CParametric::mN0_##rate, CParametric::mN1_##rate, CParametric::mN2_##rate, CParametric::mD1_##rate,      \
              CParametric::mD2_##rate},                                                                                \
             {},                                                                                                       \
             720},                                                                                                     \
        Band                                                                                                           \
    {                                                                                                                  \
        "high shelf " #rate,                                                                                           \
            {CHighShelf::mN0_##rate, CHighShelf::mN1_##rate, CHighShelf::mN2_##rate, CHighShelf::mD1_##rate,           \
             CHighShelf::mD2_##rate},                                                                                  \
            {}, 54                                                                                                     \
    }

std::vector<Band> allBands()
{
    return {VESK_RATE_BANDS(44100), VESK_RATE_BANDS(48000),  VESK_RATE_BANDS(88200),
            VESK_RATE_BANDS(96000), VESK_RATE_BANDS(176400), VESK_RATE_BANDS(192000)};
}

// For z^2 + a1 z + a2 both poles lie inside the unit circle exactly when |a2| < 1 and |a1| < 1 +
// a2, the usual stability triangle.
bool stableBiquad(double a1, double a2) { return std::abs(a2) < 1.0 && std::abs(a1) < 1.0 + a2; }

TEST(FilterTables, EverySectionIsStable)
{
    for (const auto& band : allBands())
    {
        for (int e = 0; e < band.entries; ++e)
        {
            // Slots 3 and 4 of the first section hold a1 and a2.
            EXPECT_TRUE(stableBiquad(band.section1[3][e], band.section1[4][e])) << band.name << " entry " << e;
            // A three-slot second section is first order, so its single pole d1 must have
            // magnitude below 1; an empty section is skipped.
            if (band.section2.size() == 3)
            {
                EXPECT_LT(std::abs(band.section2[2][e]), 1.0) << band.name << " entry " << e;
            }
            else if (band.section2.size() == 5)
            {
                EXPECT_TRUE(stableBiquad(band.section2[3][e], band.section2[4][e])) << band.name << " entry " << e;
            }
        }
    }
}

} // namespace
} // namespace vesk2
