/*
 * Supplies the plugin name and the host's filter factory for the compressor.
 */
#include "compressor/CreatePluginFilter.h"
#include "shell/PluginIdentity.h"

juce::String veskPluginSuite::getPluginName() { return JucePlugin_Name; }

// release() gives up the unique_ptr's ownership and passes the raw filter to the host.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return vesk3::createFilter().release(); }
