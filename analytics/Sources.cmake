# Usage analytics, part of the shared library.
target_sources(vesk_shared PRIVATE
    analytics/Directories.cpp
    analytics/JsonDocument.cpp
    analytics/Model.cpp
    analytics/CountlyEvent.cpp)
