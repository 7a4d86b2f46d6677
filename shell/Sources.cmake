# The library of code both plug-ins share; analytics/ and editor/ add their sources to it.
add_library(vesk_shared STATIC
    shell/FiniteParameters.cpp
    shell/PluginFilter.cpp
    shell/PluginIdentity.cpp
    shell/PluginModel.cpp
    shell/ParameterText.cpp
    shell/Range.cpp
    shell/StateChunk.cpp)
vesk_configure_library(vesk_shared)
