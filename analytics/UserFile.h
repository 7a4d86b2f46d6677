#pragma once

#include <juce_core/juce_core.h>

namespace vendrosil::analytics
{

/** Largest sizes read of the per-user analytics files, each far above what this code writes. */
namespace userFileLimits
{
/** "analytics.xml": about 130 bytes. */
constexpr juce::int64 consent = 16 * 1024;
/** "user.id": 36 bytes. */
constexpr juce::int64 userId = 1024;
/** "crash-log.json": a few kilobytes (JUCE's backtrace stops at 128 frames). */
constexpr juce::int64 crashLog = 1024 * 1024;
/** "events.json": about 600 bytes an event, so well over 100,000 events. */
constexpr juce::int64 savedEvents = 128 * 1024 * 1024;
} // namespace userFileLimits

/** One per-user analytics file as read by readUserFile. */
struct UserFileContent
{
    enum class Outcome
    {
        missing, ///< nothing at that path
        read,    ///< a regular file within the limit: the bytes are in data
        refused  ///< anything else: left alone and logged on one line
    };

    Outcome outcome = Outcome::missing;
    juce::MemoryBlock data;

    bool wasRead() const { return outcome == Outcome::read; }
    /** The bytes as JUCE's file reading decodes them (UTF-8, or UTF-16 with a byte-order mark). */
    juce::String asText() const;
};

/** Reads a file that any program of the user's may have replaced by anything: only a regular file
    (links followed) of at most maximumBytes is read, and neither a FIFO nor a device is ever
    waited on. The file is never changed. */
UserFileContent readUserFile(const juce::File& file, juce::int64 maximumBytes);

} // namespace vendrosil::analytics
