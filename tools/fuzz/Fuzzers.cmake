# libFuzzer targets, built with clang only when VESK_BUILD_FUZZERS is on. They link the test JUCE;
# configure with -DVESK_SANITIZE=address,undefined,fuzzer-no-link so JUCE's parsers are instrumented too.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "The fuzz targets need clang (libFuzzer)")
endif()

function(vesk_add_fuzzer name source)
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE vesk_shared vesk_test_juce vesk_warnings juce::juce_recommended_config_flags)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()

vesk_add_fuzzer(vesk_fuzz_json_document tools/fuzz/JsonDocumentFuzzer.cpp)
vesk_add_fuzzer(vesk_fuzz_consent_file tools/fuzz/ConsentFileFuzzer.cpp)
vesk_add_fuzzer(vesk_fuzz_countly_event tools/fuzz/CountlyEventFuzzer.cpp)
