add_library(vesk_compressor STATIC
    compressor/CComp.cpp
    compressor/CreatePluginFilter.cpp
    compressor/MainControls.cpp
    compressor/MainProcessor.cpp
    compressor/ParameterLayout.cpp
    compressor/PluginEditor.cpp)
vesk_configure_library(vesk_compressor)
target_link_libraries(vesk_compressor PUBLIC vesk_shared)

include(cmake/VeskPlugin.cmake)

vesk_add_plugin(Vesk3Compressor
    PRODUCT_NAME "Vesk3Compressor"
    PLUGIN_NAME "Vendrosil Vesk 3 Compressor"
    PLUGIN_CODE vk3c
    CATEGORY Fx Dynamics
    LIBRARY vesk_compressor
    SOURCES compressor/PluginEntry.cpp)

# The compressor ships as one universal file from macOS 11.
if(APPLE)
    set_target_properties(Vesk3Compressor Vesk3Compressor_VST3 vesk_compressor vesk_shared PROPERTIES
        OSX_ARCHITECTURES "x86_64;arm64"
        OSX_DEPLOYMENT_TARGET "11.0")
endif()
