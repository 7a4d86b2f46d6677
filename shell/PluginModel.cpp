/*
 * Creates a root tree holding one empty Analytics child, which the analytics model wraps at
 * construction. copyState hands out deep copies of that tree.
 */
#include "shell/PluginModel.h"

namespace veskPluginSuite
{

juce::ValueTree buildInitialPluginState()
{
    juce::ValueTree root{"VeskPlugin"};
    root.appendChild(juce::ValueTree{"Analytics"}, nullptr);
    return root;
}

PluginModel::PluginModel()
    : stateTree(buildInitialPluginState()), analyticsModel(stateTree.getChildWithName("Analytics"))
{
}

vendrosil::analytics::Model PluginModel::getAnalytics() const { return analyticsModel; }

juce::ValueTree PluginModel::copyState() const { return stateTree.createCopy(); }

} // namespace veskPluginSuite
