# Loads the built bundles through JUCE's VST3 hosting, as a DAW does.
set(VESK_HOST_TEST_SOURCES
    tests/host/TestHost.cpp
    tests/host/HostShellTests.cpp
    tests/host/HostileInputTests.cpp
    ${VESK_HOST_TEST_SOURCES})

vesk_add_test_suite(vesk_host_tests
    SOURCES ${VESK_HOST_TEST_SOURCES}
    DEFINITIONS
        VESK2EQ_BUNDLE="$<GENEX_EVAL:$<TARGET_PROPERTY:Vesk2EQ_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>"
        VESK3COMPRESSOR_BUNDLE="$<GENEX_EVAL:$<TARGET_PROPERTY:Vesk3Compressor_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>"
        VESK_VENDOR_URL="${VESK_VENDOR_URL}"
        VESK_VENDOR_EMAIL="${VESK_VENDOR_EMAIL}"
    DEPENDS Vesk2EQ_VST3 Vesk3Compressor_VST3
    RESOURCE_LOCK vesk_analytics_server)
# The raw factory checks read the VST3 SDK's interfaces that JUCE carries.
target_include_directories(vesk_host_tests SYSTEM PRIVATE
    "${vesk_juce_include_dirs}/juce_audio_processors/format_types/VST3_SDK")
target_link_libraries(vesk_host_tests PRIVATE ${CMAKE_DL_LIBS})

# A plain JUCE plug-in whose editor ticks at 30 Hz: tests of the editor windows themselves, and
# of JUCE's client when several editors of one bundle are open.
juce_add_plugin(VeskTickingEditor
    PRODUCT_NAME "VeskTickingEditor"
    COMPANY_NAME "Vendrosil"
    PLUGIN_MANUFACTURER_CODE Vnds
    PLUGIN_CODE Vtik
    FORMATS VST3
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    NEEDS_CURL TRUE
    NEEDS_WEB_BROWSER FALSE
    COPY_PLUGIN_AFTER_BUILD FALSE)
target_sources(VeskTickingEditor PRIVATE tests/host/fixtures/TickingEditorPlugin.cpp)
target_include_directories(VeskTickingEditor PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(VeskTickingEditor PUBLIC ${VESK_JUCE_CONFIG_DEFINITIONS})
target_link_libraries(VeskTickingEditor
    PRIVATE juce::juce_audio_processors vesk_equaliser_binary_data
    PUBLIC juce::juce_recommended_config_flags)

# Editors in real windows on a display of their own, with X input and screenshots.
set(VESK_EDITOR_HOST_TEST_SOURCES
    tests/host/TestHost.cpp
    tests/host/EditorWindow.cpp
    tests/host/EditorHostTests.cpp
    ${VESK_EDITOR_HOST_TEST_SOURCES})

vesk_add_test_suite(vesk_editor_host_tests
    OWN_DISPLAY
    SOURCES ${VESK_EDITOR_HOST_TEST_SOURCES}
    LIBRARIES ${VESK_EDITOR_HOST_TEST_LIBRARIES}
    DEFINITIONS
        VESK2EQ_BUNDLE="$<GENEX_EVAL:$<TARGET_PROPERTY:Vesk2EQ_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>"
        VESK3COMPRESSOR_BUNDLE="$<GENEX_EVAL:$<TARGET_PROPERTY:Vesk3Compressor_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>"
        VESK_TICKING_EDITOR_BUNDLE="$<GENEX_EVAL:$<TARGET_PROPERTY:VeskTickingEditor_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>"
        VESK_TEST_PICTURES_DIR="${CMAKE_BINARY_DIR}/pictures"
    DEPENDS Vesk2EQ_VST3 Vesk3Compressor_VST3 VeskTickingEditor_VST3)
target_include_directories(vesk_editor_host_tests SYSTEM PRIVATE
    "${vesk_juce_include_dirs}/juce_audio_processors/format_types/VST3_SDK")
target_link_libraries(vesk_editor_host_tests PRIVATE X11::Xtst ${CMAKE_DL_LIBS})

# The README's pictures of both editors, taken from the built bundles (see the tool's comment).
add_executable(vesk_editor_screenshots
    tools/screenshots/EditorScreenshots.cpp
    tests/host/EditorWindow.cpp)
target_include_directories(vesk_editor_screenshots PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(vesk_editor_screenshots PRIVATE
    VESK2EQ_BUNDLE="$<GENEX_EVAL:$<TARGET_PROPERTY:Vesk2EQ_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>"
    VESK3COMPRESSOR_BUNDLE="$<GENEX_EVAL:$<TARGET_PROPERTY:Vesk3Compressor_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>"
    VESK_TEST_PICTURES_DIR="${CMAKE_BINARY_DIR}/pictures")
target_link_libraries(vesk_editor_screenshots PRIVATE
    vesk_test_juce X11::X11 X11::Xtst vesk_warnings juce::juce_recommended_config_flags)
add_dependencies(vesk_editor_screenshots Vesk2EQ_VST3 Vesk3Compressor_VST3)
