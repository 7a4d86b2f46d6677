# Building, showing and painting an editor on the frame against a plain JUCE editor that decodes
# and draws the same picture, in the same run (needs a display: run it under xvfb-run).
find_package(X11 REQUIRED)
add_executable(vesk_editor_benchmark tools/benchmarks/EditorBenchmark.cpp)
target_link_libraries(vesk_editor_benchmark
    PRIVATE vesk_equaliser vesk_shared benchmark::benchmark vesk_test_juce X11::X11 vesk_warnings
            juce::juce_recommended_config_flags)
