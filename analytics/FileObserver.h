#pragma once

#include <juce_events/juce_events.h>

#include <cstdint>
#include <functional>

namespace vendrosil
{

/** Polls one file on the message thread and calls onChange when it has been written since the
    previous poll. A missing file is never reported; a file that reappears is. */
class FileObserver : private juce::Timer
{
public:
    FileObserver(juce::File fileToWatch, juce::RelativeTime interval);
    ~FileObserver() override;

    /** Called on the message thread, from the poll that noticed the change. */
    std::function<void()> onChange;

private:
    /** What tells one version of the file from another: its modification time at the file
        system's own resolution, its status-change time, size and inode. */
    struct Stamp
    {
        bool exists = false;
        std::int64_t modifiedNanoseconds = 0;
        std::int64_t changedNanoseconds = 0;
        std::int64_t size = 0;
        std::uint64_t inode = 0;

        bool operator==(const Stamp& other) const noexcept;
        bool operator!=(const Stamp& other) const noexcept { return !(*this == other); }
    };

    static Stamp readStamp(const juce::File& file);

    void timerCallback() override;

    juce::File file;
    Stamp lastSeen;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FileObserver)
};

} // namespace vendrosil
