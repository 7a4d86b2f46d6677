vesk_add_test_suite(vesk_compressor_tests
    SOURCES
        tests/compressor/CCompTests.cpp
        tests/compressor/MainProcessorTests.cpp
    LIBRARIES vesk_compressor)

# Through the built bundle, in the one host-test program.
list(APPEND VESK_HOST_TEST_SOURCES tests/compressor/CompressorHostTests.cpp)
