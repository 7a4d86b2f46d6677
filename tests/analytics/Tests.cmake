# Usage analytics.
vesk_add_test_suite(vesk_analytics_foundation_tests
    SOURCES
        tests/analytics/JsonDocumentTests.cpp
        tests/analytics/ModelTests.cpp
        tests/analytics/CountlyEventTests.cpp
    LIBRARIES vesk_shared)

# Analytics controller, consent file, crash report and instance analytics, against the loopback
# Countly test server the build points at.
vesk_add_test_suite(vesk_analytics_controller_tests
    SOURCES
        tests/analytics/FileObserverTests.cpp
        tests/analytics/ControllerTests.cpp
        tests/analytics/CrashLogTests.cpp
        tests/analytics/InstanceAnalyticsTests.cpp
        tests/analytics/HostileFilesTests.cpp
        tests/analytics/CountlyTestServer.cpp
    LIBRARIES vesk_shared
    RESOURCE_LOCK vesk_analytics_server)

# Countly client: user, metrics, saved events, destination and controller, against the loopback
# Countly test server that each test starts itself.
vesk_add_test_suite(vesk_countly_tests
    SOURCES
        tests/analytics/CountlyTestServer.cpp
        tests/analytics/CountlyUserTests.cpp
        tests/analytics/CountlySavedEventsTests.cpp
        tests/analytics/CountlyDestinationTests.cpp
        tests/analytics/CountlyControllerTests.cpp
        tests/analytics/SavedEventsSharingTests.cpp
    LIBRARIES vesk_shared)

# Instance analytics end to end through the built bundles, in the host test program.
list(APPEND VESK_HOST_TEST_SOURCES tests/analytics/InstanceHostTests.cpp tests/analytics/CountlyTestServer.cpp)
# It needs the bundles' own server, key and salt: the generated header, not command-line definitions.
set_source_files_properties(tests/analytics/InstanceHostTests.cpp PROPERTIES
    INCLUDE_DIRECTORIES "${VESK_ANALYTICS_GENERATED_DIR}")

# The server address, application key and salt reach the code through the generated header, never
# through a compile command line that a build log would show.
add_test(NAME AnalyticsSettings.StayOffCompileCommandLines
    COMMAND ${CMAKE_COMMAND} -DHEADER=${VESK_ANALYTICS_SETTINGS_HEADER}
            -DCOMMANDS=${PROJECT_BINARY_DIR}/compile_commands.json
            -P ${PROJECT_SOURCE_DIR}/tests/analytics/SettingsOffCommandLines.cmake)
