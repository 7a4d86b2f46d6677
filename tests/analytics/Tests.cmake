# Usage analytics.
vesk_add_test_suite(vesk_analytics_foundation_tests
    SOURCES
        tests/analytics/JsonDocumentTests.cpp
        tests/analytics/ModelTests.cpp
        tests/analytics/CountlyEventTests.cpp
    LIBRARIES vesk_shared)
