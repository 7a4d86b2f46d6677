#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <limits>
#include <type_traits>

namespace vendrosil
{

/** JUCE's text readers step over a multi-byte sequence by its lead byte alone, so a broken sequence
    at the end of a text sends them past its terminating zero. Text read from analytics files is
    checked with this before it goes to JUCE's JSON reader. */
inline bool isValidUtf8(const juce::String& text)
{
    return juce::CharPointer_UTF8::isValidString(text.toRawUTF8(), static_cast<int>(text.getNumBytesAsUTF8()));
}

/** Reads a leading decimal integer as juce::String::getIntValue does (whitespace, sign, digits,
    wrapping on overflow), without the signed overflow JUCE's reader has on the most negative value.
    Analytics text comes from files and tags that anything may have written. */
template<typename Integer>
Integer readIntegerText(const juce::String& text)
{
    using Unsigned = std::make_unsigned_t<Integer>;

    auto p = text.getCharPointer().findEndOfWhitespace();
    const bool isNegative = *p == '-';

    if (isNegative)
        ++p;

    Unsigned magnitude = 0;

    for (auto c = p.getAndAdvance(); c >= '0' && c <= '9'; c = p.getAndAdvance())
        magnitude = static_cast<Unsigned>(magnitude * 10u + static_cast<Unsigned>(c - '0'));

    return static_cast<Integer>(isNegative ? static_cast<Unsigned>(0u - magnitude) : magnitude);
}

/** juce::var's integer conversion, except that text is read with readIntegerText and a double
    outside the range saturates (NaN gives 0) instead of being undefined. */
template<typename Integer>
Integer varToInteger(const juce::var& value)
{
    if (value.isString())
        return readIntegerText<Integer>(value.toString());

    if (value.isDouble())
    {
        const auto number = static_cast<double>(value);
        constexpr auto lowest = std::numeric_limits<Integer>::min();
        constexpr auto highest = std::numeric_limits<Integer>::max();

        if (std::isnan(number))
            return 0;

        if (number >= -static_cast<double>(lowest))
            return highest;

        if (number <= static_cast<double>(lowest))
            return lowest;

        return static_cast<Integer>(number);
    }

    return static_cast<Integer>(value);
}

/** juce::String::getDoubleValue, except that an exponent longer than JUCE's int reader can add up
    (it overflows, which is undefined) is capped at nine nines: the value is infinite or zero either way. */
inline double readDoubleText(const juce::String& text)
{
    juce::String capped;
    auto p = text.getCharPointer();
    auto runStart = p;

    while (!p.isEmpty())
    {
        const auto c = p.getAndAdvance();

        if (c != 'e' && c != 'E')
            continue;

        auto digits = p;

        if (*digits == '+' || *digits == '-')
            ++digits;

        while (*digits == '0')
            ++digits;

        auto end = digits;
        int count = 0;

        for (; end.isDigit(); ++end)
            ++count;

        if (count > 9)
        {
            capped += juce::String(runStart, digits) + "999999999";
            runStart = end;
        }

        p = end;
    }

    if (runStart == text.getCharPointer())
        return text.getDoubleValue();

    capped += juce::String(runStart);
    return capped.getDoubleValue();
}

/** juce::var's double conversion, with text read by readDoubleText. */
inline double varToDouble(const juce::var& value)
{
    return value.isString() ? readDoubleText(value.toString()) : static_cast<double>(value);
}

} // namespace vendrosil
