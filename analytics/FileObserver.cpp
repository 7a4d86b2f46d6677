#include "analytics/FileObserver.h"

#include <sys/stat.h>

namespace vendrosil
{

namespace
{
std::int64_t toNanoseconds(const timespec& time) { return std::int64_t(time.tv_sec) * 1000000000 + time.tv_nsec; }

#if JUCE_MAC || JUCE_IOS
std::int64_t modifiedTime(const struct stat& info) { return toNanoseconds(info.st_mtimespec); }
std::int64_t changedTime(const struct stat& info) { return toNanoseconds(info.st_ctimespec); }
#else
std::int64_t modifiedTime(const struct stat& info) { return toNanoseconds(info.st_mtim); }
std::int64_t changedTime(const struct stat& info) { return toNanoseconds(info.st_ctim); }
#endif
} // namespace

bool FileObserver::Stamp::operator==(const Stamp& other) const noexcept
{
    return exists == other.exists && modifiedNanoseconds == other.modifiedNanoseconds &&
           changedNanoseconds == other.changedNanoseconds && size == other.size && inode == other.inode;
}

FileObserver::Stamp FileObserver::readStamp(const juce::File& fileToRead)
{
    // Not File::getLastModificationTime: JUCE reads it in whole seconds on Linux, and a file
    // system stamps writes from a coarser clock than Time::getCurrentTime, so comparing a write's
    // time with the time of the previous poll can miss a write made just after that poll for
    // good. Comparing the file with itself cannot.
    struct stat info = {};

    if (!fileToRead.existsAsFile() || ::stat(fileToRead.getFullPathName().toRawUTF8(), &info) != 0)
        return {};

    Stamp stamp;
    stamp.exists = true;
    stamp.modifiedNanoseconds = modifiedTime(info);
    stamp.changedNanoseconds = changedTime(info);
    stamp.size = std::int64_t(info.st_size);
    stamp.inode = std::uint64_t(info.st_ino);
    return stamp;
}

FileObserver::FileObserver(juce::File fileToWatch, juce::RelativeTime interval)
    : file(std::move(fileToWatch)), lastSeen(readStamp(file))
{
    startTimer(juce::jmax(1, int(interval.inMilliseconds())));
}

FileObserver::~FileObserver() { stopTimer(); }

void FileObserver::timerCallback()
{
    const auto current = readStamp(file);

    if (current == lastSeen)
        return;

    lastSeen = current;

    // A write made inside onChange is seen at the next poll, so an owner that rewrites the
    // file while reading it reads its own write once more.
    if (current.exists && onChange)
        onChange();
}

} // namespace vendrosil
