# Loads the built bundles through JUCE's VST3 hosting, as a DAW does.
set(VESK_HOST_TEST_SOURCES
    tests/host/TestHost.cpp
    tests/host/HostShellTests.cpp
    ${VESK_HOST_TEST_SOURCES})

vesk_add_test_suite(vesk_host_tests
    SOURCES ${VESK_HOST_TEST_SOURCES}
    DEFINITIONS
        VESK2EQ_BUNDLE="$<TARGET_PROPERTY:Vesk2EQ_VST3,JUCE_PLUGIN_ARTEFACT_FILE>"
        VESK3COMPRESSOR_BUNDLE="$<TARGET_PROPERTY:Vesk3Compressor_VST3,JUCE_PLUGIN_ARTEFACT_FILE>"
    DEPENDS Vesk2EQ_VST3 Vesk3Compressor_VST3)
