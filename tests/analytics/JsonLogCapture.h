/*
 * Swaps itself in as JUCE's current logger for its lifetime, appending each message to lines, and
 * restores the previous logger on destruction.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace vendrosil::test
{

/** Collects every juce::Logger line written while it exists. */
class LogCapture : private juce::Logger
{
public:
    LogCapture() : previous(juce::Logger::getCurrentLogger()) { juce::Logger::setCurrentLogger(this); }
    ~LogCapture() override { juce::Logger::setCurrentLogger(previous); }

    std::vector<std::string> lines;

private:
    void logMessage(const juce::String& message) override { lines.push_back(message.toStdString()); }

    juce::Logger* previous;
};

} // namespace vendrosil::test
