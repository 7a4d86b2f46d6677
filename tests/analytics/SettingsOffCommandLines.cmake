# Fails when a compile command carries one of the analytics build settings: verbose or failed builds
# print their command lines, so the values must reach the code through the generated header only.
# cmake -DHEADER=<generated settings header> -DCOMMANDS=<compile_commands.json> -P <this file>
if(NOT EXISTS "${COMMANDS}")
    message(FATAL_ERROR "${COMMANDS} is missing: the build must export its compile commands")
endif()
file(READ "${COMMANDS}" commands)

string(FIND "${commands}" "analytics/AnalyticsSettings.cpp" reader)
if(reader EQUAL -1)
    message(FATAL_ERROR "the file that reads the settings is not among the compile commands")
endif()

file(STRINGS "${HEADER}" definitions REGEX "^#define VESK_ANALYTICS_")
list(LENGTH definitions defined)
if(NOT defined EQUAL 3)
    message(FATAL_ERROR "expected the server address, application key and salt in ${HEADER}")
endif()

set(checked 0)
foreach(definition IN LISTS definitions)
    string(REGEX MATCH "^#define ([A-Z_]+) \"(.*)\"$" matched "${definition}")
    set(name "${CMAKE_MATCH_1}")
    set(value "${CMAKE_MATCH_2}")
    if(value STREQUAL "") # an empty salt: nothing to give away
        continue()
    endif()
    string(FIND "${commands}" "${value}" at)
    if(NOT at EQUAL -1)
        message(FATAL_ERROR "${name} appears in a compile command")
    endif()
    string(FIND "${commands}" "${name}" at)
    if(NOT at EQUAL -1)
        message(FATAL_ERROR "${name} is defined on a compile command line")
    endif()
    math(EXPR checked "${checked} + 1")
endforeach()

message(STATUS "${checked} analytics settings checked: none on a compile command line")
