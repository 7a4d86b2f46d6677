#pragma once

#include "shell/PluginFilter.h"

namespace vesk2
{

/** Builds the equaliser's filter with its parameters and factories; the bundle's entry point
    hands the result to JUCE. */
std::unique_ptr<veskPluginSuite::PluginFilter> createFilter();

/** Makes the equaliser's processor for the filter's current rate, block size and channels. */
std::unique_ptr<veskPluginSuite::AudioProcessor> createMainProcessor(veskPluginSuite::PluginFilter& filter);

} // namespace vesk2
