// The time from a host asking for the view until its window shows the panel, through the built
// bundles, for each plug-in's editor against a plain JUCE editor that draws the same background
// (tests/host/fixtures/TickingEditorPlugin.cpp), all three in turns in one run. Needs a display of
// its own, since it reads the screen:
//   tests/host/own-display.sh vesk_editor_open_benchmark [turns, default 7]

#include "tests/TemporaryHome.h"
#include "tests/host/EditorWindow.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
std::unique_ptr<juce::AudioPluginInstance> loadPlugin(const juce::File& bundle)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> descriptions;
    format.findAllTypesForFile(descriptions, bundle.getFullPathName());
    if (descriptions.size() != 1)
    {
        std::printf("cannot describe %s\n", bundle.getFullPathName().toRawUTF8());
        return nullptr;
    }
    juce::String error;
    auto instance = format.createInstanceFromDescription(*descriptions[0], 44100.0, 512, error);
    if (instance == nullptr)
    {
        std::printf("cannot load %s: %s\n", bundle.getFullPathName().toRawUTF8(), error.toRawUTF8());
        return nullptr;
    }
    instance->setRateAndBufferSizeDetails(44100.0, 512);
    instance->prepareToPlay(44100.0, 512);
    return instance;
}

/** Milliseconds until a point of the panel (not the black border) shows on the screen; negative
    when it never did. */
double timeToFirstPaint(const vesk::testing::Screen& screen, juce::AudioPluginInstance& instance)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    vesk::testing::EditorWindow shown{instance, {40, 40}, false};
    const juce::Point<int> probe{459, 250};
    const bool painted = vesk::testing::pumpUntil(
        [&]
        {
            const auto at = shown.toScreen(probe);
            return screen.capture({at.x, at.y, 1, 1}).getPixelAt(0, 0).getBrightness() > 0.05f;
        },
        5000);
    return painted ? juce::Time::getMillisecondCounterHiRes() - start : -1.0;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/** Both editors and the plain one in turns, so that all three meet the same machine and the two
    ratios share one baseline. */
bool benchmark(int turns)
{
    const vesk::testing::Screen screen;
    if (!screen.isOpen())
    {
        std::printf("no display\n");
        return false;
    }
    struct Subject
    {
        const char* name;
        juce::File bundle;
        std::unique_ptr<juce::AudioPluginInstance> instance;
        std::vector<double> times;
    };
    Subject subjects[] = {{"plain JUCE editor", juce::File{VESK_TICKING_EDITOR_BUNDLE}, nullptr, {}},
                          {"equaliser", juce::File{VESK2EQ_BUNDLE}, nullptr, {}},
                          {"compressor", juce::File{VESK3COMPRESSOR_BUNDLE}, nullptr, {}}};
    for (auto& subject : subjects)
    {
        subject.instance = loadPlugin(subject.bundle);
        // The first opening of each warms the caches.
        if (subject.instance == nullptr || timeToFirstPaint(screen, *subject.instance) < 0.0)
        {
            std::printf("%s: did not load or never showed its panel; no figures\n", subject.name);
            return false;
        }
    }
    for (int turn = 0; turn < turns; ++turn)
        for (auto& subject : subjects)
        {
            subject.times.push_back(timeToFirstPaint(screen, *subject.instance));
            if (subject.times.back() < 0.0)
            {
                std::printf("%s: the editor never showed its panel; no figures\n", subject.name);
                return false;
            }
        }

    const auto baseline = median(subjects[0].times);
    std::printf("open to first paint, median of %d: plain JUCE editor with the same background %.1f ms\n", turns,
                baseline);
    for (const auto& subject : subjects)
    {
        if (&subject != &subjects[0])
            std::printf("%-10s %.1f ms, ratio %.2f\n", subject.name, median(subject.times),
                        median(subject.times) / baseline);
        subject.instance->releaseResources();
    }
    return true;
}

int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

} // namespace

int main(int argc, char** argv)
{
    const int turns = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;

    // Under Xvfb the first X error would otherwise end the process.
    XInitThreads();
    XSetErrorHandler(ignoreXErrors);

    // Without a consent file each editor opens as on first use; the real one is never touched.
    const vesk::testing::TemporaryHome home{"vesk-benchmark-home"};
    bool ok = true;
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        ok = benchmark(turns);
        juce::DeletedAtShutdown::deleteAll();
    }

    return ok ? 0 : 1;
}
