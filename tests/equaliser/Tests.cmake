# Equaliser test programs; each helper appends its own suite.

vesk_add_test_suite(vesk_equaliser_processor_tests
    SOURCES
        tests/equaliser/ProcessorLevelTests.cpp
        tests/equaliser/ProcessorMeteringTests.cpp
        tests/equaliser/ProcessorGainRampTests.cpp
        tests/equaliser/ProcessorTests.cpp
        tests/equaliser/ProcessorResponseTests.cpp
        tests/equaliser/ProcessorAllocationTests.cpp
        tests/AllocationCounter.cpp
    LIBRARIES vesk_equaliser)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    # Lets the allocation test count JUCE's own malloc calls on the processing thread.
    target_link_options(vesk_equaliser_processor_tests PRIVATE
        -Wl,--wrap=malloc -Wl,--wrap=calloc -Wl,--wrap=realloc)
endif()

vesk_add_test_suite(vesk_filter_tests
    SOURCES
        tests/equaliser/FilterEngineTests.cpp
        tests/equaliser/FilterResponseTests.cpp
        tests/equaliser/FilterTableTests.cpp
    LIBRARIES vesk_equaliser)

# The checked-in coefficient tables must be exactly what the generator writes.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
    add_test(NAME vesk_filter_tables_regenerate
             COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/generate_filter_tables.py --check)
endif()

list(APPEND VESK_HOST_TEST_SOURCES tests/equaliser/HostEqualiserTests.cpp)
