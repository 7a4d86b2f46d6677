# Building, showing and painting an editor on the frame against a plain JUCE editor that decodes
# and draws the same picture, in the same run (needs a display: run it under xvfb-run).
find_package(X11 REQUIRED)
add_executable(vesk_editor_benchmark tools/benchmarks/EditorBenchmark.cpp)
target_link_libraries(vesk_editor_benchmark
    PRIVATE vesk_equaliser vesk_shared benchmark::benchmark vesk_test_juce X11::X11 vesk_warnings
            juce::juce_recommended_config_flags)

# What the 30 Hz metering costs in CPU time, against the same editors with metering stopped (needs
# a display too).
add_executable(vesk_metering_benchmark tools/benchmarks/MeteringBenchmark.cpp)
target_link_libraries(vesk_metering_benchmark
    PRIVATE vesk_equaliser vesk_compressor vesk_shared vesk_test_juce X11::X11 vesk_warnings
            juce::juce_recommended_config_flags)

# Open to first paint through the built bundles, against the plain JUCE test bundle that the host
# tests build (so only with -DVESK_BUILD_TESTS=ON); reads the screen, so it wants a display of its
# own (tests/host/own-display.sh).
if(TARGET VeskTickingEditor_VST3)
    add_executable(vesk_editor_open_benchmark tools/benchmarks/EditorOpenBenchmark.cpp tests/host/EditorWindow.cpp)
    target_include_directories(vesk_editor_open_benchmark PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_definitions(vesk_editor_open_benchmark PRIVATE
        VESK2EQ_BUNDLE="$<GENEX_EVAL:$<TARGET_PROPERTY:Vesk2EQ_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>"
        VESK3COMPRESSOR_BUNDLE="$<GENEX_EVAL:$<TARGET_PROPERTY:Vesk3Compressor_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>"
        VESK_TICKING_EDITOR_BUNDLE="$<GENEX_EVAL:$<TARGET_PROPERTY:VeskTickingEditor_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>"
        VESK_TEST_PICTURES_DIR="${CMAKE_BINARY_DIR}/pictures")
    target_link_libraries(vesk_editor_open_benchmark
        PRIVATE vesk_test_juce X11::X11 X11::Xtst vesk_warnings juce::juce_recommended_config_flags)
    add_dependencies(vesk_editor_open_benchmark Vesk2EQ_VST3 Vesk3Compressor_VST3 VeskTickingEditor_VST3)
endif()
