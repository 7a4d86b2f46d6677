#pragma once

// Shared helpers of the panel tests: the real filter of each plug-in, its editor, and the
// panel's controls found the way a screen reader finds them, by their titles.

#include "editor/MeterComponent.h"
#include "shell/PluginFilter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <vector>

namespace vesk::testing
{

inline void runMessageLoop(int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

/** Runs the message loop until the condition holds or the time is up: on a loaded machine (or under
    a sanitizer) the next 30 Hz meter tick may come late. */
inline void runMessageLoopUntil(const std::function<bool()>& condition, int timeoutMilliseconds = 3000)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMilliseconds);
    while (!condition() && juce::Time::getMillisecondCounter() < end)
        runMessageLoop(10);
}

/** The plug-in's panel inside its editor: the one child that is neither the frame's own parts
    nor hidden, found by its type. */
template<typename Panel>
Panel* findPanel(juce::Component& editor)
{
    for (auto* child : editor.getChildren())
        if (auto* panel = dynamic_cast<Panel*>(child))
            return panel;
    return nullptr;
}

inline juce::Component* findByTitle(juce::Component& panel, const juce::String& title)
{
    for (auto* child : panel.getChildren())
        if (child->getTitle() == title)
            return child;
    return nullptr;
}

/** The panel's needle meters in child order. */
inline std::vector<veskPluginSuite::MeterComponent*> meters(juce::Component& panel)
{
    std::vector<veskPluginSuite::MeterComponent*> result;
    for (auto* child : panel.getChildren())
        if (auto* meter = dynamic_cast<veskPluginSuite::MeterComponent*>(child))
            result.push_back(meter);
    return result;
}

inline float needleDegrees(const veskPluginSuite::MeterComponent& meter)
{
    return juce::radiansToDegrees(meter.getNeedleAngle());
}

/** Runs `seconds` of a sine of the given peak through the filter in host-sized blocks. */
inline void playSine(veskPluginSuite::PluginFilter& filter, float peak, double seconds, double frequency = 1000.0)
{
    const int blockSize = 512;
    juce::AudioBuffer<float> block{2, blockSize};
    juce::MidiBuffer midi;
    const auto sampleRate = filter.getSampleRate();
    const auto blocks = static_cast<int>(seconds * sampleRate / blockSize);
    static double phase = 0.0;
    for (int b = 0; b < blocks; ++b)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            const auto sample = peak * static_cast<float>(std::sin(phase));
            phase += juce::MathConstants<double>::twoPi * frequency / sampleRate;
            block.setSample(0, i, sample);
            block.setSample(1, i, sample);
        }
        filter.processBlock(block, midi);
    }
}

} // namespace vesk::testing
