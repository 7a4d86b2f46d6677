#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace veskPluginSuite
{

juce::ValueTree buildInitialPluginState();

/** The suite's in-memory state tree. It is never part of the host chunk. */
class PluginModel
{
public:
    PluginModel();

    juce::ValueTree copyState() const;
    juce::ValueTree& getStateTree() noexcept { return stateTree; }

private:
    juce::ValueTree stateTree;
};

} // namespace veskPluginSuite
