# Editor test programs; each helper appends its own suite.

vesk_add_test_suite(vesk_controls_tests
    SOURCES
        tests/editor/KeyMapperTests.cpp
        tests/editor/SpriteSheetTests.cpp
        tests/editor/SpriteControlTests.cpp
        tests/editor/AttachmentTests.cpp
        tests/editor/ControlPictureTests.cpp
        tests/AllocationCounter.cpp
    LIBRARIES vesk_equaliser vesk_compressor)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    # Lets the painting tests count JUCE's own malloc calls.
    target_link_options(vesk_controls_tests PRIVATE -Wl,--wrap=malloc -Wl,--wrap=calloc -Wl,--wrap=realloc)
endif()

# Look-and-feel, resource tables and the artwork, measured.
vesk_add_test_suite(vesk_editor_tests
    SOURCES
        tests/editor/ResourceTableTests.cpp
        tests/editor/LookAndFeelTests.cpp
        tests/editor/ArtworkTests.cpp
    LIBRARIES vesk_equaliser vesk_compressor)

# The built bundles' binaries: resources carried and tables hidden.
vesk_add_test_suite(vesk_bundle_resource_tests
    SOURCES
        tests/editor/BundleResourceTests.cpp
    DEFINITIONS
        VESK2EQ_BUNDLE="$<GENEX_EVAL:$<TARGET_PROPERTY:Vesk2EQ_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>"
        VESK3COMPRESSOR_BUNDLE="$<GENEX_EVAL:$<TARGET_PROPERTY:Vesk3Compressor_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>"
    LIBRARIES vesk_suite_binary_data vesk_equaliser_binary_data vesk_compressor_binary_data ${CMAKE_DL_LIBS}
    DEPENDS Vesk2EQ_VST3 Vesk3Compressor_VST3)

# Editor widget tests: off screen, or in windows of their own under Xvfb.
vesk_add_test_suite(vesk_editor_widget_tests
    SOURCES
        tests/editor/ButtonTests.cpp
        tests/editor/IconTests.cpp
        tests/editor/TextDialogTests.cpp
        tests/editor/WidgetPictureTests.cpp
    LIBRARIES vesk_shared
    DEFINITIONS VESK_PICTURE_DIR="${CMAKE_BINARY_DIR}/pictures")

# The configure-time check of the vendor address that the privacy-policy link is built from.
add_test(NAME EditorSiteAddressCheck COMMAND ${CMAKE_COMMAND} -P ${PROJECT_SOURCE_DIR}/tests/editor/SiteAddressCheck.cmake)
# The frame with a test panel: layout, dialog states, consent flows through the real consent file,
# and the analytics the editor sends while it is on screen, against the loopback Countly test server.
# They share that server's port with the other analytics tests, so they never run beside them.
vesk_add_test_suite(vesk_editor_frame_tests
    SOURCES
        tests/editor/FrameTests.cpp
        tests/editor/ConsentDialogTests.cpp
        tests/editor/ConsentFlowTests.cpp
        tests/editor/EditorAnalyticsTests.cpp
        tests/editor/FrameScreenshotTests.cpp
        tests/analytics/CountlyTestServer.cpp
    LIBRARIES vesk_equaliser
    DEFINITIONS VESK_PICTURE_DIR="${CMAKE_BINARY_DIR}/pictures"
    RESOURCE_LOCK vesk_analytics_server)


# Both plug-in panels and editors with a real filter of each plug-in.
vesk_add_test_suite(vesk_panel_tests
    SOURCES
        tests/editor/PanelTests.cpp
        tests/editor/MeteringRepaintTests.cpp
    LIBRARIES vesk_equaliser vesk_compressor)

# Through the built bundles in real windows; in-process twins of the editors tell where to click.
list(APPEND VESK_EDITOR_HOST_TEST_SOURCES tests/editor/EditorHostTests.cpp)
list(APPEND VESK_EDITOR_HOST_TEST_LIBRARIES vesk_equaliser vesk_compressor)
