#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <limits>
#include <type_traits>

namespace vendrosil
{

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

} // namespace vendrosil
