/*
 * Builds the callbacks that turn parameter values into display text and parse typed text back.
 * Each callback captures copies of its arguments.
 */
#include "shell/ParameterText.h"

#include <cmath>

namespace veskPluginSuite
{

// The value is multiplied by scale and the suffix follows with no space, so 120 with one decimal
// and "Hz" gives 120.0Hz. With zero decimals the number is rounded first, and the host's maximum
// length is ignored.
std::function<juce::String(float, int)> getFloatToStringFunction(int decimals, const juce::String& suffix, float scale)
{
    return [decimals, scale, suffix](float value, int /*maximumLength*/)
    {
        const float scaled = value * scale;
        const auto number = decimals > 0 ? juce::String(scaled, decimals) : juce::String(std::round(scaled));
        return number + suffix;
    };
}

// Commas become points, then everything except digits, minus and point is dropped. So "-3,5 dB"
// reads as -3.5, which is then divided by scale to undo the formatter's multiplication.
std::function<float(const juce::String&)> getStringToScaledFloatFunction(float scale)
{
    return [scale](const juce::String& text)
    { return text.replace(",", ".").retainCharacters("0123456789-.").getFloatValue() / scale; };
}

std::function<juce::String(bool, int)> getBoolToStringFunction(const juce::String& textForTrue,
                                                               const juce::String& textForFalse)
{
    return [textForTrue, textForFalse](bool value, int /*maximumLength*/)
    { return value ? textForTrue : textForFalse; };
}

// Matching ignores case. The caller's words are tried before the built-in ones, and true before
// false. Any other text is true only when its leading integer is non-zero, so "2" is true and
// "maybe" is false.
std::function<bool(const juce::String&)> getStringToBoolFunction(const juce::StringArray& trueWords,
                                                                 const juce::StringArray& falseWords)
{
    return [trueWords, falseWords](const juce::String& text)
    {
        static const juce::StringArray builtInTrue{"on", "yes", "true", "1"};
        static const juce::StringArray builtInFalse{"off", "no", "false", "0"};

        if (trueWords.contains(text, true) || builtInTrue.contains(text, true))
            return true;
        if (falseWords.contains(text, true) || builtInFalse.contains(text, true))
            return false;
        return text.getIntValue() != 0;
    };
}

} // namespace veskPluginSuite
