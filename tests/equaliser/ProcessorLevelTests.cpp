/*
 * Checks utils::Level: conversion between linear gain and decibels with a floor of -128 dB, where
 * the floor and anything below it stand for silence; ordering and scaling by a factor; approximate
 * equality; and the stream output, which prints decibels with the gain in brackets. The stream
 * output of utils::Decibels is checked as well.
 */
#include "equaliser/Level.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

namespace
{

TEST(Level, ConvertsToDecibelsWithAFloorOf128)
{
    struct Case
    {
        float gain;
        float decibels;
    };
    // Example: 20·log10(0.5) = -6.0206 dB. The gain 1e-7 is -140 dB and reads as the floor, and so
    // do zero and negative gains.
    const Case cases[] = {
        {1.0f, 0.0f},     {10.0f, 20.0f},     {0.5f, -6.0206f},
        {0.001f, -60.0f}, {1.0e-7f, -128.0f}, // -140 dB lies below the floor
        {0.0f, -128.0f},  {-1.0f, -128.0f},
    };

    for (const auto& c : cases)
        EXPECT_NEAR(utils::Level{c.gain}.toDecibels(), c.decibels, 1.0e-4f) << "gain " << c.gain;
}

TEST(Level, ConvertsFromDecibelsWithSilenceAtTheFloor)
{
    struct Case
    {
        float decibels;
        float gain;
    };
    // -127.9 dB lies just above the floor and gives 10^(-127.9/20) ≈ 4.0272e-7. At -128 dB and
    // below, including -infinity, the gain is 0.
    const Case cases[] = {
        {0.0f, 1.0f},          {20.0f, 10.0f},  {-6.0206f, 0.5f}, {-60.0f, 0.001f},
        {-127.9f, 4.0272e-7f}, {-128.0f, 0.0f}, {-500.0f, 0.0f},  {-std::numeric_limits<float>::infinity(), 0.0f},
    };

    // The tolerance scales with the expected gain, so the silent cases must give exactly 0.
    for (const auto& c : cases)
        EXPECT_NEAR(utils::Level::fromDecibels(c.decibels).toGain(), c.gain, c.gain * 1.0e-4f) << "dB " << c.decibels;

    // 0 dB must give exactly 1.0f, with no rounding error.
    EXPECT_EQ(utils::Level::fromDecibels(0.0f).toGain(), 1.0f);
}

TEST(Level, ComparesAndScalesItsGain)
{
    const utils::Level half{0.5f};
    const utils::Level one{1.0f};

    EXPECT_TRUE(half < one && half <= one && one > half && one >= half && half != one);
    EXPECT_TRUE(half == utils::Level{0.5f} && half <= utils::Level{0.5f} && half >= utils::Level{0.5f});
    EXPECT_EQ(half * 2.0f, one);

    auto scaled = half;
    scaled *= 4.0f;
    EXPECT_EQ(scaled.toGain(), 2.0f);

    EXPECT_TRUE(half.isApproximatelyEqualTo(utils::Level{0.5001f}, 0.001f));
    EXPECT_FALSE(half.isApproximatelyEqualTo(utils::Level{0.52f}, 0.001f));
}

TEST(Level, WritesDecibelsAndGain)
{
    const auto text = [](const auto& value)
    {
        std::ostringstream stream;
        stream << value;
        return stream.str();
    };

    // The format is "<dB>dB (<gain>)". A Decibels value below the floor prints as the floor with a
    // gain of 0.
    EXPECT_EQ(text(utils::Level{1.0f}), "0dB (1)");
    EXPECT_EQ(text(utils::Level{10.0f}), "20dB (10)");
    EXPECT_EQ(text(utils::Level{0.0f}), "-128dB (0)");
    EXPECT_EQ(text(utils::Decibels{0.0}), "0dB (1)");
    EXPECT_EQ(text(utils::Decibels{-300.0}), "-128dB (0)");
}

} // namespace
