# Editor test programs; each helper appends its own suite.

vesk_add_test_suite(vesk_controls_tests
    SOURCES
        tests/editor/KeyMapperTests.cpp
    LIBRARIES vesk_shared)

# Look-and-feel, resource tables and the artwork, measured; also draws the contact sheet.
vesk_add_test_suite(vesk_editor_tests
    SOURCES
        tests/editor/ResourceTableTests.cpp
        tests/editor/LookAndFeelTests.cpp
        tests/editor/ArtworkTests.cpp
        tests/editor/ContactSheet.cpp
    DEFINITIONS
        VESK_PICTURE_DIR="${CMAKE_BINARY_DIR}/pictures"
    LIBRARIES vesk_equaliser vesk_compressor)
