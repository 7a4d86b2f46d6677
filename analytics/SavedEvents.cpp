#include "analytics/SavedEvents.h"

#include "analytics/UserFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vendrosil::analytics
{

namespace
{
constexpr char eventsKey[] = "events";
constexpr char nameKey[] = "name";
constexpr char eventTypeKey[] = "eventType";
constexpr char timestampKey[] = "timestamp";
constexpr char parametersKey[] = "parameters";
constexpr char userIdKey[] = "userID";
constexpr char userPropertiesKey[] = "userProperties";
constexpr char pairKey[] = "key";
constexpr char pairValue[] = "value";

using EventQueue = AnalyticsEventQueue;

JsonElement eventToJson(const juce::AnalyticsDestination::AnalyticsEvent& event)
{
    JsonElement element;
    element.setStringAttribute(nameKey, event.name);
    element.setIntAttribute(eventTypeKey, event.eventType);
    element.setInt64Attribute(timestampKey, static_cast<juce::int64>(event.timestamp));
    element.setChildArray(parametersKey, stringPairArrayToJson(event.parameters));
    element.setStringAttribute(userIdKey, event.userID);
    element.setChildArray(userPropertiesKey, stringPairArrayToJson(event.userProperties));
    return element;
}

juce::AnalyticsDestination::AnalyticsEvent jsonToEvent(const JsonElement& element)
{
    juce::AnalyticsDestination::AnalyticsEvent event;
    event.name = element.getStringAttribute(nameKey, {});
    event.eventType = element.getIntAttribute(eventTypeKey, 0);
    // The low 32 bits: the field is JUCE's unsigned millisecond counter.
    event.timestamp = static_cast<juce::uint32>(static_cast<juce::uint64>(element.getInt64Attribute(timestampKey, 0)));
    event.parameters = jsonToStringPairArray(element.getChildArray(parametersKey));
    event.userID = element.getStringAttribute(userIdKey, {});
    event.userProperties = jsonToStringPairArray(element.getChildArray(userPropertiesKey));
    return event;
}
/** Named for the suite and the folder, the same in both bundles and every build: the system keeps
    such locks in one place for all users, and only those sharing a folder need to wait for each
    other. */
juce::String getLockName(const juce::File& savedEventsFile)
{
    const auto folder = savedEventsFile.getParentDirectory().getFullPathName();
    return "Vendrosil.VeskPlugInSuite.Analytics." + juce::String::toHexString(folder.hashCode64());
}
// A save runs on the host's thread while an instance goes: it waits no longer than the stop does.
constexpr int saveLockTimeoutMilliseconds = 1000;
constexpr int takeLockTimeoutMilliseconds = 5000;
// Putting back runs inside a stop: it must never keep the thread past the stop's wait. Without the
// lock the files simply stay taken, and the next start has them.
constexpr int putBackLockTimeoutMilliseconds = 100;
constexpr char takenSuffix[] = ".taken";

/** The locks are per bundle: every destination of this bundle shares them. */
std::mutex& getThreadLock()
{
    static std::mutex mutex;
    return mutex;
}

juce::File makeTakenFile(const juce::File& savedEventsFile)
{
    return savedEventsFile.getSiblingFile(savedEventsFile.getFileName() + "." + juce::Uuid().toString() + takenSuffix);
}

bool isWhitespace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

/** The spans of the entries of the "events" array when the text has exactly the shape this code
    writes, {"events": [...]}; nothing otherwise. Entries are found by their brackets and strings
    alone: each is parsed on its own afterwards. */
std::optional<std::vector<std::pair<size_t, size_t>>> findEventSpans(const char* text, size_t size)
{
    size_t i = 0;
    const auto skipWhitespace = [&]
    {
        while (i < size && isWhitespace(text[i]))
            ++i;
    };
    const auto expect = [&](const char* token)
    {
        skipWhitespace();
        const auto length = std::strlen(token);

        if (size - i < length || std::memcmp(text + i, token, length) != 0)
            return false;

        i += length;
        return true;
    };

    if (!expect("{") || !expect("\"events\"") || !expect(":") || !expect("["))
        return std::nullopt;

    std::vector<std::pair<size_t, size_t>> spans;
    skipWhitespace();

    if (i < size && text[i] == ']')
    {
        ++i;
    }
    else
    {
        for (;;)
        {
            skipWhitespace();
            const auto start = i;
            int depth = 0;

            for (; i < size; ++i)
            {
                const auto c = text[i];

                if (c == '"' || c == '\'')
                {
                    for (++i; i < size && text[i] != c; ++i)
                        if (text[i] == '\\')
                            ++i;

                    if (i >= size)
                        return std::nullopt;
                }
                else if (c == '{' || c == '[')
                {
                    ++depth;
                }
                else if (c == '}' || c == ']')
                {
                    if (depth == 0)
                        break;

                    --depth;
                }
                else if (c == ',' && depth == 0)
                {
                    break;
                }
            }

            if (i >= size)
                return std::nullopt;

            auto end = i;
            while (end > start && isWhitespace(text[end - 1]))
                --end;

            if (end == start)
                return std::nullopt;

            spans.emplace_back(start, end);

            if (text[i++] == ',')
                continue;

            if (text[i - 1] == ']')
                break;

            return std::nullopt;
        }
    }

    if (!expect("}"))
        return std::nullopt;

    skipWhitespace();

    if (i != size)
        return std::nullopt;

    return spans;
}

juce::String asText(const juce::MemoryBlock& bytes)
{
    return juce::String::createStringFromData(bytes.getData(), static_cast<int>(bytes.getSize()));
}

/** Reads the whole text as one document. */
std::optional<EventQueue> restoreFromDocument(const juce::String& text, const std::function<bool()>& shouldStop)
{
    const JsonDocument document(text);

    if (!document.parsedCorrectly())
    {
        juce::Logger::writeToLog("Failed to parse events");
        juce::Logger::writeToLog(document.getParseResult().getErrorMessage());
        return EventQueue{};
    }

    EventQueue queue;

    for (const auto& element : document.getChildArray(eventsKey))
    {
        if (shouldStop && shouldStop())
            return std::nullopt;

        queue.push_back(jsonToEvent(element));
    }

    return queue;
}

/** Opens a file for taking: only a regular file within the size limit, marked as in use by nobody
    else. The mark (an advisory lock on the open file) goes with the process, so the taken file of
    a process that died is free again. Returns the descriptor, or -1. */
int openForTaking(const juce::File& file, bool logRefusal)
{
    const auto path = file.getFullPathName();
    struct stat status = {};

    // Refused for its kind or size: left where it is, logged once.
    const auto refuse = [&](int fd)
    {
        if (logRefusal)
            juce::Logger::writeToLog("Analytics file ignored, not a readable regular file within " +
                                     juce::String(userFileLimits::savedEvents) + " bytes: " + file.getFileName());

        if (fd >= 0)
            ::close(fd);

        return -1;
    };

    if (::lstat(path.toRawUTF8(), &status) != 0)
        return -1;

    if (::stat(path.toRawUTF8(), &status) != 0 || !S_ISREG(status.st_mode))
        return refuse(-1);

    const auto fd = ::open(path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);

    if (fd < 0)
        return refuse(-1);

    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > userFileLimits::savedEvents)
        return refuse(fd);

    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        ::close(fd);
        return -1;
    }

    return fd;
}
} // namespace

juce::Array<JsonElement> stringPairArrayToJson(const juce::StringPairArray& pairs)
{
    juce::Array<JsonElement> elements;

    for (const auto& key : pairs.getAllKeys())
    {
        JsonElement pair;
        pair.setStringAttribute(pairKey, key);
        pair.setStringAttribute(pairValue, pairs[key]);
        elements.add(pair);
    }

    return elements;
}

juce::StringPairArray jsonToStringPairArray(const juce::Array<JsonElement>& elements)
{
    juce::StringPairArray pairs;

    for (const auto& element : elements)
        pairs.set(element.getStringAttribute(pairKey, {}), element.getStringAttribute(pairValue, {}));

    return pairs;
}

juce::Result saveEventQueueToFile(const juce::File& file, const EventQueue& queue)
{
    juce::Array<JsonElement> events;

    for (const auto& event : queue)
        events.add(eventToJson(event));

    JsonElement root;
    root.setChildArray(eventsKey, events);
    return JsonDocument(root).write(file);
}

juce::Result appendEventQueueToFile(const juce::File& file, const EventQueue& queue)
{
    auto merged = restoreEventQueueFromFile(file);
    merged.insert(merged.end(), queue.begin(), queue.end());
    return saveEventQueueToFile(file, merged);
}

EventQueue restoreEventQueueFromFile(juce::File file)
{
    return *restoreEventQueueFromText(readUserFile(file, userFileLimits::savedEvents).data, {});
}

std::optional<EventQueue> restoreEventQueueFromText(const juce::MemoryBlock& text,
                                                    const std::function<bool()>& shouldStop)
{
    const auto* bytes = static_cast<const char*>(text.getData());
    const auto spans = findEventSpans(bytes, text.getSize());

    if (!spans)
        return restoreFromDocument(asText(text), shouldStop);

    // The file as this code writes it: each entry is read on its own, so that a long file can be
    // given up between two entries. Any entry that does not parse sends the whole text through the
    // document reader, which logs exactly what a whole-file parse reports.
    EventQueue queue;

    for (const auto& [start, end] : *spans)
    {
        if (shouldStop && shouldStop())
            return std::nullopt;

        const JsonDocument entry("[" + juce::String::fromUTF8(bytes + start, static_cast<int>(end - start)) + "]");
        const auto* entries = entry.getElement().getArray();

        if (!entry.parsedCorrectly() || entries == nullptr || entries->size() != 1)
            return restoreFromDocument(asText(text), shouldStop);

        queue.push_back(jsonToEvent(JsonElement{entries->getReference(0)}));
    }

    return queue;
}

//==============================================================================
SavedEventsLock::SavedEventsLock(const juce::File& savedEventsFile, int timeoutMilliseconds,
                                 const std::function<bool()>& giveUp)
    : threadLock(getThreadLock(), std::defer_lock), processLock(getLockName(savedEventsFile))
{
    const auto end = juce::Time::getMillisecondCounter() + juce::uint32(timeoutMilliseconds);
    const auto timeLeft = [end] { return int(end - juce::Time::getMillisecondCounter()); };
    constexpr int slice = 50;

    while (!threadLock.try_lock())
    {
        if ((giveUp && giveUp()) || timeLeft() <= 0)
            return;

        juce::Thread::sleep(5);
    }

    while (!processLock.enter(slice))
    {
        if ((giveUp && giveUp()) || timeLeft() <= 0)
        {
            threadLock.unlock();
            return;
        }
    }

    locked = true;
}

SavedEventsLock::~SavedEventsLock()
{
    if (locked)
        processLock.exit();
}

juce::Result storeEventQueue(const juce::File& savedEventsFile, const EventQueue& queue)
{
    const SavedEventsLock lock(savedEventsFile, saveLockTimeoutMilliseconds);

    if (lock.isLocked())
    {
        const auto existing = readUserFile(savedEventsFile, userFileLimits::savedEvents);

        if (existing.outcome != UserFileContent::Outcome::refused)
        {
            auto merged = *restoreEventQueueFromText(existing.data, {});
            merged.insert(merged.end(), queue.begin(), queue.end());
            return saveEventQueueToFile(savedEventsFile, merged);
        }
    }

    // A file of its own, complete before it appears: the next start takes it like any other.
    return saveEventQueueToFile(makeTakenFile(savedEventsFile), queue);
}

//==============================================================================
SavedEventsTake::SavedEventsTake(const juce::File& file, std::function<bool()> stop)
    : savedEventsFile(file), shouldStop(std::move(stop))
{
    if (shouldStop && shouldStop())
        return;

    const SavedEventsLock lock(savedEventsFile, takeLockTimeoutMilliseconds, shouldStop);

    if (!lock.isLocked())
        return;

    // Left over by a reader that is gone: the oldest first.
    auto leftOver = savedEventsFile.getParentDirectory().findChildFiles(
        juce::File::findFiles, false, savedEventsFile.getFileName() + ".*" + takenSuffix);
    std::sort(leftOver.begin(), leftOver.end(),
              [](const juce::File& a, const juce::File& b)
              { return a.getLastModificationTime() < b.getLastModificationTime(); });

    for (const auto& candidate : leftOver)
        if (const auto fd = openForTaking(candidate, false); fd >= 0)
            taken.push_back({candidate, fd});

    if (const auto fd = openForTaking(savedEventsFile, true); fd >= 0)
    {
        // Moved aside before reading: a bundle that saves meanwhile then starts a new file instead of
        // adding its events to one that is about to be deleted.
        const auto destination = makeTakenFile(savedEventsFile);

        if (::rename(savedEventsFile.getFullPathName().toRawUTF8(), destination.getFullPathName().toRawUTF8()) == 0)
            taken.push_back({destination, fd});
        else
            ::close(fd);
    }
}

SavedEventsTake::~SavedEventsTake() { putBack(); }

EventQueue SavedEventsTake::restore()
{
    EventQueue restored;
    size_t finished = 0;

    for (; finished < taken.size(); ++finished)
    {
        const auto& file = taken[finished];
        const auto content = readUserFile(file.file, userFileLimits::savedEvents);
        const auto events = restoreEventQueueFromText(content.data, shouldStop);

        if (!events)
            break;

        restored.insert(restored.end(), events->begin(), events->end());
    }

    // Only now, with the events about to reach the queue, do their files go.
    for (size_t i = 0; i < finished; ++i)
    {
        taken[i].file.deleteFile();
        ::close(taken[i].descriptor);
    }

    taken.erase(taken.begin(), taken.begin() + static_cast<std::ptrdiff_t>(finished));
    return restored;
}

void SavedEventsTake::putBack()
{
    if (taken.empty())
        return;

    {
        const SavedEventsLock lock(savedEventsFile, putBackLockTimeoutMilliseconds);

        if (lock.isLocked() && !savedEventsFile.exists())
            ::rename(taken.front().file.getFullPathName().toRawUTF8(), savedEventsFile.getFullPathName().toRawUTF8());
    }

    for (const auto& file : taken)
        ::close(file.descriptor);

    taken.clear();
}

} // namespace vendrosil::analytics
