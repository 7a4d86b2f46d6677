#pragma once

#include "analytics/Model.h"

#include <juce_data_structures/juce_data_structures.h>

namespace veskPluginSuite
{

juce::ValueTree buildInitialPluginState();

/** The suite's in-memory state tree. It is never part of the host chunk. */
class PluginModel
{
public:
    PluginModel();

    /** A second handle on the consent, sharing the tree but with its own listeners. */
    vendrosil::analytics::Model getAnalytics() const;

    juce::ValueTree copyState() const;

private:
    juce::ValueTree stateTree;
    vendrosil::analytics::Model analyticsModel;
};

} // namespace veskPluginSuite
