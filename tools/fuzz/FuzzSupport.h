#pragma once

#include <juce_core/juce_core.h>

#include <cstdio>
#include <cstdlib>

namespace vendrosil::fuzz
{

/** Keeps the getters' fault lines off the terminal; they would drown libFuzzer's own output. */
inline void silenceLogger()
{
    struct Silent : juce::Logger
    {
        void logMessage(const juce::String&) override {}
    };
    static Silent silent;
    juce::Logger::setCurrentLogger(&silent);
}

/** A property that must hold for every input; a violation is reported as a crash. */
inline void require(bool condition, const char* what)
{
    if (!condition)
    {
        std::fprintf(stderr, "property violated: %s\n", what);
        std::abort();
    }
}

} // namespace vendrosil::fuzz
