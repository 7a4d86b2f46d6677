#pragma once

#include "shell/PluginFilter.h"

namespace vesk3
{

/** Builds the compressor's filter with its parameters and factories; the bundle's entry point
    hands the result to JUCE. */
std::unique_ptr<veskPluginSuite::PluginFilter> createFilter();

/** Makes the compressor's processor for the filter's current rate, block size and channels. */
std::unique_ptr<veskPluginSuite::AudioProcessor> createMainProcessor(veskPluginSuite::PluginFilter& filter);

} // namespace vesk3
