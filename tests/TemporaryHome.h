#pragma once

// Every plug-in instance keeps analytics files in the user's folder. Programs that make instances
// (test programs, benchmarks) must never touch the real one, so each gets a fresh home of its own
// for as long as it runs: JUCE follows $HOME on Linux.

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace vesk::testing
{

/** Points $HOME at a new, empty folder under /tmp; gives the old $HOME back and deletes the folder
    when it goes. Make it before JUCE starts and let it go after JUCE has shut down. */
class TemporaryHome
{
public:
    explicit TemporaryHome(const std::string& prefix)
    {
        if (const char* old = std::getenv("HOME"))
            previous = old;

        auto pattern = "/tmp/" + prefix + "-XXXXXX";
        if (const char* made = mkdtemp(pattern.data()))
        {
            setenv("HOME", made, 1);
            folder = juce::File{made};
        }
    }

    ~TemporaryHome()
    {
        if (folder == juce::File{})
            return;

        folder.deleteRecursively();
        if (previous)
            setenv("HOME", previous->c_str(), 1);
        else
            unsetenv("HOME");
    }

    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

private:
    std::optional<std::string> previous;
    juce::File folder;
};

} // namespace vesk::testing
