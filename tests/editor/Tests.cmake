# Editor test programs; each helper appends its own suite.

vesk_add_test_suite(vesk_controls_tests
    SOURCES
        tests/editor/KeyMapperTests.cpp
    LIBRARIES vesk_shared)
