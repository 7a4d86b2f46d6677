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
        tests/analytics/CountlyTestServer.cpp
    LIBRARIES vesk_shared)

# Countly client: user, metrics, saved events, destination and controller, against the loopback
# Countly test server that each test starts itself.
vesk_add_test_suite(vesk_countly_tests
    SOURCES
        tests/analytics/CountlyTestServer.cpp
        tests/analytics/CountlyUserTests.cpp
        tests/analytics/CountlySavedEventsTests.cpp
        tests/analytics/CountlyDestinationTests.cpp
        tests/analytics/CountlyControllerTests.cpp
    LIBRARIES vesk_shared)

# Instance analytics end to end through the built bundles, in the host test program.
list(APPEND VESK_HOST_TEST_SOURCES tests/analytics/InstanceHostTests.cpp tests/analytics/CountlyTestServer.cpp)
set_source_files_properties(tests/analytics/InstanceHostTests.cpp PROPERTIES
    COMPILE_DEFINITIONS "${VESK_ANALYTICS_DEFINITIONS}")
