# Usage analytics, part of the shared library.
target_sources(vesk_shared PRIVATE
    analytics/Directories.cpp
    analytics/UserFile.cpp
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
# The generated settings header is visible to this one file only.
set_source_files_properties(analytics/AnalyticsSettings.cpp PROPERTIES
    INCLUDE_DIRECTORIES "${VESK_ANALYTICS_GENERATED_DIR}")
# Analytics controller, consent file, crash report and instance analytics.
target_sources(vesk_shared PRIVATE
    analytics/FileObserver.cpp
    analytics/CrashLog.cpp
    analytics/Controller.cpp
    analytics/AnalyticsController.cpp)
