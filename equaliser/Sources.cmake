add_library(vesk_equaliser STATIC
    equaliser/CFilter.cpp
    equaliser/CreatePluginFilter.cpp
    equaliser/FilterTables.cpp
    equaliser/FilterTypes.cpp
    equaliser/GainRamp.cpp
    equaliser/Level.cpp
    equaliser/MainProcessor.cpp
    equaliser/MeteringEnvelope.cpp
    equaliser/ParameterLayout.cpp
    editor/equaliser/MainControls.cpp
    editor/equaliser/PluginEditor.cpp)
vesk_configure_library(vesk_equaliser)
target_link_libraries(vesk_equaliser PUBLIC vesk_shared)

include(cmake/VeskPlugin.cmake)

vesk_add_plugin(Vesk2EQ
    PRODUCT_NAME "Vesk2EQ"
    PLUGIN_NAME "Vendrosil Vesk 2 EQ"
    PLUGIN_CODE vk2e
    CATEGORY Fx EQ
    LIBRARY vesk_equaliser
    SOURCES equaliser/PluginEntry.cpp)

if(APPLE)
    set_target_properties(Vesk2EQ Vesk2EQ_VST3 PROPERTIES OSX_ARCHITECTURES "x86_64")
endif()
