vesk_add_test_suite(vesk_compressor_tests
    SOURCES
        tests/compressor/CCompTests.cpp
        tests/compressor/MainProcessorTests.cpp
    LIBRARIES vesk_compressor)

# Through the built bundle, in the one host-test program.
list(APPEND VESK_HOST_TEST_SOURCES tests/compressor/CompressorHostTests.cpp)

# Its own program: it replaces the global allocation functions to count them.
vesk_add_test_suite(vesk_compressor_allocation_tests
    SOURCES tests/compressor/ProcessorAllocationTests.cpp tests/AllocationCounter.cpp
    LIBRARIES vesk_compressor)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    # Lets the allocation test count JUCE's own malloc calls on the processing thread.
    target_link_options(vesk_compressor_allocation_tests PRIVATE
        -Wl,--wrap=malloc -Wl,--wrap=calloc -Wl,--wrap=realloc)
endif()
