#include "analytics/UserFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vendrosil::analytics
{

namespace
{
UserFileContent refuse(const juce::File& file, const juce::String& reason)
{
    juce::Logger::writeToLog("Analytics file ignored, " + reason + ": " + file.getFileName());
    return {UserFileContent::Outcome::refused, {}};
}

/** Closes the descriptor on every way out. */
struct Descriptor
{
    explicit Descriptor(int fd) : handle(fd) {}
    ~Descriptor()
    {
        if (handle >= 0)
            ::close(handle);
    }

    const int handle;
};
} // namespace

juce::String UserFileContent::asText() const
{
    return juce::String::createStringFromData(data.getData(), static_cast<int>(data.getSize()));
}

UserFileContent readUserFile(const juce::File& file, juce::int64 maximumBytes)
{
    const auto path = file.getFullPathName();
    struct stat status = {};

    if (::lstat(path.toRawUTF8(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR))
        return {};

    // Checked before opening, as opening some devices has effects of its own, and again on the open
    // descriptor, in case the path was swapped in between. Non-blocking, so that a FIFO without a
    // writer opens at once instead of never.
    if (::stat(path.toRawUTF8(), &status) != 0)
        return refuse(file, "cannot be read");

    if (!S_ISREG(status.st_mode))
        return refuse(file, "not a regular file");

    const Descriptor fd(::open(path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));

    if (fd.handle < 0)
        return refuse(file, "cannot be read");

    if (::fstat(fd.handle, &status) != 0 || !S_ISREG(status.st_mode))
        return refuse(file, "not a regular file");

    if (status.st_size > maximumBytes)
        return refuse(file, "larger than " + juce::String(maximumBytes) + " bytes");

    // Read one byte past the limit: the file may have grown since fstat.
    juce::MemoryBlock data(static_cast<size_t>(status.st_size) + 1);
    size_t used = 0;

    for (;;)
    {
        if (used == data.getSize())
        {
            if (static_cast<juce::int64>(used) > maximumBytes)
                return refuse(file, "larger than " + juce::String(maximumBytes) + " bytes");

            data.setSize(juce::jmin(data.getSize() * 2, static_cast<size_t>(maximumBytes) + 1));
        }

        const auto count = ::read(fd.handle, static_cast<char*>(data.getData()) + used, data.getSize() - used);

        if (count == 0)
            break;

        if (count < 0)
        {
            if (errno == EINTR)
                continue;

            return refuse(file, "cannot be read");
        }

        used += static_cast<size_t>(count);
    }

    data.setSize(used);
    return {UserFileContent::Outcome::read, std::move(data)};
}

} // namespace vendrosil::analytics
