find_package(GTest REQUIRED)
find_package(X11 REQUIRED)
include(GoogleTest)

# One copy of JUCE for every test program, with VST3 hosting for the host tests (the artwork
# generator, which runs on the build machine too, may have made it already).
if(NOT TARGET vesk_test_juce)
    vesk_add_test_juce(vesk_test_juce)
endif()

add_library(vesk_test_main STATIC tests/TestMain.cpp)
target_link_libraries(vesk_test_main PUBLIC vesk_test_juce GTest::gtest X11::X11 PRIVATE vesk_warnings)
target_include_directories(vesk_test_main PUBLIC ${PROJECT_SOURCE_DIR})

# vesk_add_test_suite(<name> SOURCES ... LIBRARIES ... [DEFINITIONS ...] [DEPENDS ...] [OWN_DISPLAY]
#                     [RESOURCE_LOCK ...])
# OWN_DISPLAY runs every test of the program on a virtual X display of its own, for tests that
# move the pointer, type and take screenshots: no other test's windows or input get in between.
# RESOURCE_LOCK names what the suite's tests must not share with other tests running beside them
# (such as a fixed port).
function(vesk_add_test_suite name)
    cmake_parse_arguments(ARG "OWN_DISPLAY" "" "SOURCES;LIBRARIES;DEFINITIONS;DEPENDS;RESOURCE_LOCK" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} vesk_test_main GTest::gmock vesk_warnings
                                          juce::juce_recommended_config_flags)
    target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
    if(ARG_DEPENDS)
        add_dependencies(${name} ${ARG_DEPENDS})
    endif()
    if(ARG_OWN_DISPLAY)
        set_target_properties(${name} PROPERTIES
            CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/tests/host/own-display.sh")
    endif()
    set(properties TIMEOUT 600)
    if(ARG_RESOURCE_LOCK)
        list(APPEND properties RESOURCE_LOCK "${ARG_RESOURCE_LOCK}")
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES ${properties})
endfunction()

include(tests/shell/Tests.cmake)
include(tests/equaliser/Tests.cmake OPTIONAL)
include(tests/compressor/Tests.cmake OPTIONAL)
include(tests/analytics/Tests.cmake OPTIONAL)
include(tests/editor/Tests.cmake OPTIONAL)
include(tests/host/Tests.cmake)
