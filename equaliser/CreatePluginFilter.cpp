/*
 * Connects the equaliser to the shared plug-in shell. createFilter hands the shell the parameter
 * layout and two factories: one builds a MainProcessor from the filter's current settings, the
 * other builds the editor for that filter.
 */
#include "equaliser/CreatePluginFilter.h"

#include "editor/equaliser/PluginEditor.h"
#include "equaliser/MainProcessor.h"
#include "equaliser/ParameterLayout.h"

namespace vesk2
{

std::unique_ptr<veskPluginSuite::AudioProcessor> createMainProcessor(veskPluginSuite::PluginFilter& filter)
{
    // The rate and block size set on the filter are those of the prepareToPlay in progress.
    const int numChannels = juce::jmax(filter.getTotalNumInputChannels(), filter.getTotalNumOutputChannels());
    // The processor gets as many channels as the wider side of the bus layout, so mono in and
    // stereo out gives 2.
    return std::make_unique<MainProcessor>(filter.getParameterStates(), filter.getSampleRate(), filter.getBlockSize(),
                                           numChannels);
}

std::unique_ptr<veskPluginSuite::PluginFilter> createFilter()
{
    return std::make_unique<veskPluginSuite::PluginFilter>(
        buildParameterLayout(), [](veskPluginSuite::PluginFilter& filter) { return createMainProcessor(filter); },
        [](veskPluginSuite::PluginFilter& filter) -> std::unique_ptr<veskPluginSuite::PluginEditor>
        { return std::make_unique<PluginEditor>(filter); });
}

} // namespace vesk2
