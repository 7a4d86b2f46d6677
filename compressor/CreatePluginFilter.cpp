/*
 * Plugs the compressor into the shared plugin shell. The filter receives the parameter layout and
 * two factories: one builds the processor from the filter's current rate, block size and channel
 * count, and the other builds the panel editor. The processor's channel count is the larger of the
 * input and output bus totals, so neither side is undercounted.
 */
#include "compressor/CreatePluginFilter.h"

#include "compressor/MainProcessor.h"
#include "compressor/ParameterLayout.h"
#include "compressor/PluginEditor.h"

namespace vesk3
{

std::unique_ptr<veskPluginSuite::AudioProcessor> createMainProcessor(veskPluginSuite::PluginFilter& filter)
{
    // The rate and block size are those JUCE set on the filter just before prepareToPlay.
    return std::make_unique<MainProcessor>(
        filter.getParameterStates(), filter.getSampleRate(), filter.getBlockSize(),
        juce::jmax(filter.getTotalNumInputChannels(), filter.getTotalNumOutputChannels()));
}

std::unique_ptr<veskPluginSuite::PluginFilter> createFilter()
{
    return std::make_unique<veskPluginSuite::PluginFilter>(
        buildParameterLayout(), [](veskPluginSuite::PluginFilter& filter) { return createMainProcessor(filter); },
        [](veskPluginSuite::PluginFilter& filter) -> std::unique_ptr<veskPluginSuite::PluginEditor>
        { return std::make_unique<PluginEditor>(filter); });
}

} // namespace vesk3
