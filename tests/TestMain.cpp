#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <X11/Xlib.h>

#include <cstdlib>

#include "shell/PluginIdentity.h"

// The shared code reports the name of the bundle it is linked into; tests link no bundle.
juce::String veskPluginSuite::getPluginName() { return "Vesk Test Plugin"; }

namespace
{
int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

// Every plug-in instance keeps analytics files in the user's folder; tests must never touch the
// real one, so each test program gets a fresh home of its own (JUCE follows $HOME on Linux).
juce::File useTemporaryHome()
{
    char pattern[] = "/tmp/vesk-test-home-XXXXXX";
    const char* folder = mkdtemp(pattern);
    if (folder == nullptr)
        return {};
    setenv("HOME", folder, 1);
    return juce::File{folder};
}
} // namespace

int main(int argc, char** argv)
{
    // Under Xvfb the first X error would otherwise end the process.
    XInitThreads();
    XSetErrorHandler(ignoreXErrors);

    const auto home = useTemporaryHome();

    testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
        juce::DeletedAtShutdown::deleteAll();
    }

    if (home != juce::File{})
        home.deleteRecursively();
    return result;
}
