vesk_add_test_suite(vesk_compressor_tests
    SOURCES
        tests/compressor/CCompTests.cpp
        tests/compressor/MainProcessorTests.cpp
    LIBRARIES vesk_compressor)
