# Usage analytics, part of the shared library.
target_sources(vesk_shared PRIVATE
    analytics/Directories.cpp
    analytics/JsonDocument.cpp
    analytics/Model.cpp
    analytics/CountlyEvent.cpp)
# Countly client.
target_sources(vesk_shared PRIVATE
    analytics/AnalyticsSettings.cpp
    analytics/CountlyUser.cpp
    analytics/Metrics.cpp
    analytics/SavedEvents.cpp
    analytics/CountlyDestination.cpp
    analytics/CountlyController.cpp)
target_compile_definitions(vesk_shared PRIVATE ${VESK_ANALYTICS_DEFINITIONS})
# Analytics controller, consent file, crash report and instance analytics.
target_sources(vesk_shared PRIVATE
    analytics/FileObserver.cpp
    analytics/CrashLog.cpp
    analytics/Controller.cpp
    analytics/AnalyticsController.cpp)
