#pragma once

#include <juce_analytics/juce_analytics.h>

#include "analytics/JsonDocument.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace vendrosil::analytics
{

using AnalyticsEventQueue = std::deque<juce::AnalyticsDestination::AnalyticsEvent>;

/** Writes {"events": [...]} in queue order, replacing the file in one step. */
juce::Result saveEventQueueToFile(const juce::File& file, const AnalyticsEventQueue& queue);

/** Keeps the events the file already holds and adds the queue after them, replacing the file in one
    step, so that a second bundle saving its own queue does not wipe the first one's. Takes no lock:
    see storeEventQueue. */
juce::Result appendEventQueueToFile(const juce::File& file, const AnalyticsEventQueue& queue);

/** The events of the file; a file that does not parse is logged and gives none. */
AnalyticsEventQueue restoreEventQueueFromFile(juce::File file);

/** The events of a saved-events text, checking shouldStop between events; nothing when it asked to
    stop. A text that does not parse is logged and gives an empty queue. */
std::optional<AnalyticsEventQueue> restoreEventQueueFromText(const juce::MemoryBlock& text,
                                                             const std::function<bool()>& shouldStop);

juce::Array<JsonElement> stringPairArrayToJson(const juce::StringPairArray& pairs);
/** Keys are compared ignoring case: a later pair replaces an earlier one with the same key. */
juce::StringPairArray jsonToStringPairArray(const juce::Array<JsonElement>& elements);

/** Held around every read-merge-write and every take of "events.json", by every process of either
    bundle: a lock named for the suite (and the file's folder) between processes, and a mutex
    between the threads of this bundle (the system's lock belongs to the whole process). */
class SavedEventsLock
{
public:
    /** Waits up to timeoutMilliseconds, or until giveUp returns true. */
    SavedEventsLock(const juce::File& savedEventsFile, int timeoutMilliseconds,
                    const std::function<bool()>& giveUp = {});
    ~SavedEventsLock();

    bool isLocked() const { return locked; }

private:
    std::unique_lock<std::mutex> threadLock;
    juce::InterProcessLock processLock;
    bool locked = false;

    JUCE_DECLARE_NON_COPYABLE(SavedEventsLock)
};

/** A destination's save at its stop: adds the queue to "events.json" under the lock. When the lock
    cannot be had in time, or the file there is one this code refuses to read, the queue goes to a
    taken file of its own instead, which the next start picks up, so that nothing is lost. */
juce::Result storeEventQueue(const juce::File& savedEventsFile, const AnalyticsEventQueue& queue);

/** What a destination's thread takes at its start: "events.json", moved aside so that saves made
    meanwhile start a new file, and every taken file whose reader is gone (a process that died or
    was killed while restoring). Each taken file stays on disk, marked as in use, until its events
    are handed over; whatever is not handed over is put back when this object goes. */
class SavedEventsTake
{
public:
    /** Takes the files under the lock; gives up (taking nothing) when shouldStop says so first. */
    SavedEventsTake(const juce::File& savedEventsFile, std::function<bool()> shouldStop);
    /** Puts back the files not restored: the first into "events.json" when there is none, the
        others stay taken files for the next start. */
    ~SavedEventsTake();

    /** The events of the taken files, oldest file first. Stops early when shouldStop says so: the
        events of the files finished until then are returned and those files deleted; the rest is
        put back. A file that does not parse is logged and deleted, as it always was. */
    AnalyticsEventQueue restore();

    int getNumTakenFiles() const { return static_cast<int>(taken.size()); }

private:
    struct TakenFile
    {
        juce::File file;
        int descriptor = -1; // holds the in-use mark
    };

    void putBack();

    const juce::File savedEventsFile;
    const std::function<bool()> shouldStop;
    std::vector<TakenFile> taken;

    JUCE_DECLARE_NON_COPYABLE(SavedEventsTake)
};

} // namespace vendrosil::analytics
