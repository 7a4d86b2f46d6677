/*
 * Declares factories for the value-to-text and text-to-value callbacks that JUCE parameter
 * attributes accept. Each returned callback keeps copies of its arguments, so it can outlive the
 * caller's strings.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace veskPluginSuite
{

std::function<juce::String(float, int)> getFloatToStringFunction(int decimals, const juce::String& suffix, float scale);
std::function<float(const juce::String&)> getStringToScaledFloatFunction(float scale);
std::function<juce::String(bool, int)> getBoolToStringFunction(const juce::String& textForTrue,
                                                               const juce::String& textForFalse);
std::function<bool(const juce::String&)> getStringToBoolFunction(const juce::StringArray& trueWords,
                                                                 const juce::StringArray& falseWords);

} // namespace veskPluginSuite
