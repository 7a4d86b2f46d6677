#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <X11/Xlib.h>

#include "shell/PluginIdentity.h"
#include "tests/TemporaryHome.h"

// The shared code reports the name of the bundle it is linked into; tests link no bundle.
juce::String veskPluginSuite::getPluginName() { return "Vesk Test Plugin"; }

namespace
{
int ignoreXErrors(Display*, XErrorEvent*) { return 0; }
} // namespace

int main(int argc, char** argv)
{
    // Under Xvfb the first X error would otherwise end the process.
    XInitThreads();
    XSetErrorHandler(ignoreXErrors);

    const vesk::testing::TemporaryHome home{"vesk-test-home"};

    testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
        juce::DeletedAtShutdown::deleteAll();
    }

    return result;
}
