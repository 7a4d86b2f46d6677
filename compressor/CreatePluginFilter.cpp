#include "compressor/CreatePluginFilter.h"

#include "compressor/ParameterLayout.h"

namespace vesk3
{

std::unique_ptr<veskPluginSuite::AudioProcessor> createMainProcessor(veskPluginSuite::PluginFilter&)
{
    return nullptr; // audio passes unchanged until the compressor's processor exists
}

std::unique_ptr<veskPluginSuite::PluginFilter> createFilter()
{
    return std::make_unique<veskPluginSuite::PluginFilter>(
        buildParameterLayout(), [](veskPluginSuite::PluginFilter& filter) { return createMainProcessor(filter); },
        [](veskPluginSuite::PluginFilter&) -> std::unique_ptr<veskPluginSuite::PluginEditor> { return nullptr; });
}

} // namespace vesk3
