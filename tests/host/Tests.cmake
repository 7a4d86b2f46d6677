# Loads the built bundles through JUCE's VST3 hosting, as a DAW does.
set(VESK_HOST_TEST_SOURCES
    tests/host/TestHost.cpp
    tests/host/HostShellTests.cpp
    ${VESK_HOST_TEST_SOURCES})

vesk_add_test_suite(vesk_host_tests
    SOURCES ${VESK_HOST_TEST_SOURCES}
    DEFINITIONS
        VESK2EQ_BUNDLE="$<GENEX_EVAL:$<TARGET_PROPERTY:Vesk2EQ_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>"
        VESK3COMPRESSOR_BUNDLE="$<GENEX_EVAL:$<TARGET_PROPERTY:Vesk3Compressor_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>"
        VESK_VENDOR_URL="${VESK_VENDOR_URL}"
        VESK_VENDOR_EMAIL="${VESK_VENDOR_EMAIL}"
    DEPENDS Vesk2EQ_VST3 Vesk3Compressor_VST3)
# The raw factory checks read the VST3 SDK's interfaces that JUCE carries.
target_include_directories(vesk_host_tests SYSTEM PRIVATE
    "${vesk_juce_include_dirs}/juce_audio_processors/format_types/VST3_SDK")
target_link_libraries(vesk_host_tests PRIVATE ${CMAKE_DL_LIBS})
