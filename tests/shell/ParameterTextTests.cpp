/*
 * Tests the text helpers for parameters: float formatting with decimals, suffix and scale, lenient
 * number parsing, and the word-based bool parser and printer.
 */
#include "shell/ParameterText.h"

#include <gtest/gtest.h>

using namespace veskPluginSuite;

TEST(FloatToString, DecimalsSuffixAndRounding)
{
    struct Case
    {
        float value;
        int decimals;
        const char* suffix;
        const char* text;
    };

    // Rounding goes half away from zero (9999.5 becomes 10000), and a small negative that rounds
    // to zero keeps its sign: -0.3 gives "-0dB".
    const Case cases[]{
        {2.333f, 3, "", "2.333"},      {20.0f, 1, "Hz", "20.0Hz"},   {10000.0f, 0, "Hz", "10000Hz"},
        {9999.5f, 0, "Hz", "10000Hz"}, {-3.5f, 1, "dB", "-3.5dB"},   {-0.3f, 0, "dB", "-0dB"},
        {-0.04f, 1, "dB", "-0.0dB"},   {0.5f, 2, "s", "0.50s"},      {100.0f, 0, "%", "100%"},
        {1.5f, 1, ":1", "1.5:1"},      {123456.0f, 0, "", "123456"},
    };

    for (const auto& c : cases)
        EXPECT_EQ(getFloatToStringFunction(c.decimals, c.suffix, 1.0f)(c.value, 100), c.text) << c.text;
}

TEST(FloatToString, ScaleAppliesBeforeFormatting)
{
    // Scale multiplies before printing (0.25 × 100 gives "25%") and divides after parsing ("25 %"
    // gives 0.25).
    EXPECT_EQ(getFloatToStringFunction(0, "%", 100.0f)(0.25f, 0), "25%");
    EXPECT_EQ(getStringToScaledFloatFunction(100.0f)("25 %"), 0.25f);
}

TEST(StringToFloat, KeepsOnlyDigitsSignAndPoint)
{
    // Every other character is dropped and a comma reads as the point, so "1e3" parses as 13 and
    // text with no digits as 0.
    const std::pair<const char*, float> cases[]{
        {"1,5 dB", 1.5f}, {"12kHz", 12.0f}, {"1e3", 13.0f}, {"abc", 0.0f}, {"-3.0dB", -3.0f}, {"", 0.0f},
    };

    const auto parse = getStringToScaledFloatFunction(1.0f);
    for (const auto& [text, value] : cases)
        EXPECT_EQ(parse(text), value) << text;
}

TEST(BoolText, WordsBuiltInWordsAndIntegerFallback)
{
    const auto parse = getStringToBoolFunction({}, {});
    // Words match without regard to case but with no trimming, so " on" fails; the integer
    // fallback makes "2" true and reads "0.9" as 0.
    const std::pair<const char*, bool> cases[]{
        {"ON", true}, {"No", false}, {"2", true}, {"0.9", false}, {" on", false}, {"TRUE", true}, {"off", false},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(parse(text), value) << text;

    const auto io = getStringToBoolFunction({"Output"}, {"Input"});
    EXPECT_TRUE(io("output"));
    EXPECT_FALSE(io("INPUT"));

    // The built-in true words come before the caller's false words.
    EXPECT_TRUE(getStringToBoolFunction({}, {"yes"})("yes"));

    const auto show = getBoolToStringFunction("on", "off");
    EXPECT_EQ(show(true, 0), "on");
    EXPECT_EQ(show(false, 0), "off");
}
