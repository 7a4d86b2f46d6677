# How our own targets see JUCE.
#
# The shared and per-plug-in libraries compile against JUCE's headers only; whoever links
# them (a plug-in bundle or a test program) compiles the JUCE modules once for itself.

set(VESK_JUCE_MODULES
    juce_core juce_events juce_data_structures juce_graphics juce_gui_basics juce_gui_extra
    juce_cryptography juce_analytics juce_audio_basics juce_audio_processors)

# Configuration every translation unit that includes JUCE must agree on.
set(VESK_JUCE_CONFIG_DEFINITIONS
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=1
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0)

get_target_property(vesk_juce_include_dirs juce::juce_core INTERFACE_INCLUDE_DIRECTORIES)

add_library(vesk_juce_headers INTERFACE)
target_include_directories(vesk_juce_headers SYSTEM INTERFACE ${vesk_juce_include_dirs})
target_compile_definitions(vesk_juce_headers INTERFACE
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    JUCE_STANDALONE_APPLICATION=0
    $<IF:$<CONFIG:Debug>,DEBUG=1 _DEBUG=1,NDEBUG=1 _NDEBUG=1>
    $<$<PLATFORM_ID:Linux>:LINUX=1>
    ${VESK_JUCE_CONFIG_DEFINITIONS})
foreach(module IN LISTS VESK_JUCE_MODULES)
    target_compile_definitions(vesk_juce_headers INTERFACE JUCE_MODULE_AVAILABLE_${module}=1)
endforeach()

# Warnings for our own code; third-party warnings are silenced one by one.
add_library(vesk_warnings INTERFACE)
target_compile_options(vesk_warnings INTERFACE
    $<$<CXX_COMPILER_ID:GNU,Clang,AppleClang>:-Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wno-unused-parameter>
    # GCC 12 reports false positives from JUCE's headers for this one.
    $<$<CXX_COMPILER_ID:GNU>:-Wno-dangling-pointer>)

# Adds the shared-library conventions to one of our static libraries.
function(vesk_configure_library target)
    # JUCE's headers and settings only: the bundle or test program that links the library
    # brings its own compiled JUCE and the same settings.
    target_link_libraries(${target}
        PRIVATE vesk_juce_headers vesk_warnings juce::juce_recommended_config_flags)
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# JUCE for the test programs: compiled once, with VST3 hosting for the host tests.
function(vesk_add_test_juce target)
    add_library(${target} STATIC)
    target_link_libraries(${target}
        PRIVATE
            juce::juce_audio_processors juce::juce_analytics juce::juce_cryptography juce::juce_dsp
            juce::juce_recommended_config_flags
        PUBLIC
            vesk_juce_headers
            juce::pkgconfig_JUCE_CURL_LINUX_DEPS
            juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
    target_compile_definitions(${target} PUBLIC
        JUCE_PLUGINHOST_VST3=1
        JUCE_MODAL_LOOPS_PERMITTED=1
        JUCE_MODULE_AVAILABLE_juce_dsp=1)
endfunction()

# JUCE's MemoryBlock copies an empty block with memcpy(nullptr, nullptr, 0) whenever a URL is
# copied: harmless, but fatal under -fno-sanitize-recover. Exempt that one check in JUCE's core only.
if(VESK_SANITIZE MATCHES "undefined")
    foreach(dir IN LISTS vesk_juce_include_dirs)
        if(EXISTS "${dir}/juce_core/juce_core.cpp")
            set_source_files_properties("${dir}/juce_core/juce_core.cpp"
                PROPERTIES COMPILE_OPTIONS -fno-sanitize=nonnull-attribute)
        endif()
    endforeach()
endif()
