vesk_add_test_suite(vesk_shell_tests
    SOURCES
        tests/shell/ParameterTextTests.cpp
        tests/shell/RangeTests.cpp
        tests/shell/ValueTypeTests.cpp
        tests/shell/PluginFilterTests.cpp
        tests/shell/StateChunkTests.cpp
        tests/shell/ParameterSetTests.cpp
    LIBRARIES vesk_equaliser vesk_compressor)
