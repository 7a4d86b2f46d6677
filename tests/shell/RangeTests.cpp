/*
 * Checks Range, which maps a normalised 0..1 position to a real value between its two ends, bends
 * that mapping through optional key points and exports it as a JUCE NormalisableRange. The
 * expected numbers follow straight-line interpolation between neighbouring points in both
 * directions. Real values are clamped to the ends, and NaN maps to the start.
 */
#include "shell/Range.h"

#include <gtest/gtest.h>

using vendrosil::Range;

namespace
{
// Two key points split 20..330 into three straight pieces: 0..0.168478 maps to 20..36, then up to
// 0.543478 at 105, then on to 330.
Range highPassRange()
{
    Range range{20.0, 330.0};
    range.addKeyPoint(0.168478, 36.0);
    range.addKeyPoint(0.543478, 105.0);
    return range;
}
} // namespace

TEST(Range, MapsBothWaysThroughKeyPoints)
{
    const auto range = highPassRange();
    // 0.5 lies 0.884 of the way from 0.168478 to 0.543478, so 36 + 0.884 × 69 gives 97.00005. The
    // reverse check runs the same piece backwards: (100 − 36) / 69 × 0.375 + 0.168478 = 0.516304.
    EXPECT_NEAR(range.fromNormalToReal(0.5), 97.00005, 1.0e-4);
    EXPECT_DOUBLE_EQ(range.fromNormalToReal(0.168478), 36.0);
    EXPECT_NEAR(range.fromRealToNormal(100.0), 0.516304, 1.0e-6);
    EXPECT_DOUBLE_EQ(range.fromRealToNormal(1000.0), 1.0); // clamped to 330
    EXPECT_DOUBLE_EQ(range.fromRealToNormal(10.0), 0.0);   // clamped to 20
    EXPECT_DOUBLE_EQ(range.fromRealToNormal(std::numeric_limits<double>::quiet_NaN()), 0.0);

    const Range plain{20.0, 330.0};
    EXPECT_DOUBLE_EQ(plain.fromNormalToReal(0.5), 175.0);
    EXPECT_DOUBLE_EQ(plain.fromRealToNormal(175.0), 0.5);
}

TEST(Range, KeyPointsAtTheEndsGoAfterTheExistingPoint)
{
    Range atEnd{0.0, 10.0};
    atEnd.addKeyPoint(1.0, 20.0);
    // The point at 1.0 does not replace the end at 10 but follows it, so the list holds three
    // points and the last, 20, becomes the exported end.
    ASSERT_EQ(atEnd.getKeyPoints().size(), 3);
    EXPECT_EQ(atEnd.getKeyPoints().getLast().realValue, 20.0);
    EXPECT_EQ(atEnd.asNormalisableRange().end, 20.0f);

    Range atStart{0.0, 10.0};
    atStart.addKeyPoint(0.0, 5.0);
    EXPECT_EQ(atStart.getKeyPoints()[0].realValue, 0.0);
    EXPECT_EQ(atStart.getKeyPoints()[1].realValue, 5.0);

    Range unsorted{0.0, 10.0};
    unsorted.addKeyPoint(0.8, 8.0);
    unsorted.addKeyPoint(0.2, 2.0);
    unsorted.addKeyPoint(0.5, 5.0);
    const auto& points = unsorted.getKeyPoints();
    // Points added out of order still come back sorted by normalised position.
    for (int i = 1; i < points.size(); ++i)
        EXPECT_LT(points[i - 1].normalisedPosition, points[i].normalisedPosition);
}

TEST(Range, NormalisableRangeUsesTheKeyPointsAndKeepsItsOwnCopy)
{
    auto range = highPassRange();
    const auto normalisable = range.asNormalisableRange();
    // The exported range works from its own snapshot, so this later point changes none of the
    // checks below.
    range.addKeyPoint(0.9, 300.0); // must not reach the functions already made

    EXPECT_EQ(normalisable.start, 20.0f);
    EXPECT_EQ(normalisable.end, 330.0f);
    EXPECT_EQ(normalisable.interval, 0.0f);
    EXPECT_NEAR(normalisable.convertFrom0to1(0.5f), 97.0f, 1.0e-3f);
    EXPECT_NEAR(normalisable.convertTo0to1(100.0f), 0.516304f, 1.0e-6f);
    EXPECT_EQ(normalisable.convertFrom0to1(1.5f), 330.0f); // JUCE clamps the position first
}
