// What the 30 Hz metering costs in CPU time: each plug-in's editor on screen with audio running
// at about real time, against the same editor whose metering callback does nothing, measured in
// one run, in turns. Needs a display:
//   xvfb-run -a vesk_metering_benchmark [seconds of audio per run, default 2] [runs, default 5]

#include "compressor/CreatePluginFilter.h"
#include "compressor/PluginEditor.h"
#include "editor/MeterComponent.h"
#include "editor/equaliser/PluginEditor.h"
#include "equaliser/CreatePluginFilter.h"
#include "shell/PluginIdentity.h"
#include "tests/TemporaryHome.h"
#include "tests/editor/PanelTestSupport.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

juce::String veskPluginSuite::getPluginName() { return "Vesk Benchmark"; }

namespace
{
using veskPluginSuite::PluginFilter;

// The plug-in's own editor whose metering callback never does anything: the baseline.
template<typename Editor>
struct WithoutMetering final : Editor
{
    using Editor::Editor;
    void meteringTimerCallback() override {}
};

template<typename Editor>
std::unique_ptr<juce::AudioProcessorEditor> makeEditor(PluginFilter& filter)
{
    return std::make_unique<Editor>(filter);
}

struct Product
{
    const char* name;
    std::unique_ptr<PluginFilter> (*createFilter)();
    std::unique_ptr<juce::AudioProcessorEditor> (*createEditor)(PluginFilter&);
    std::unique_ptr<juce::AudioProcessorEditor> (*createEditorWithoutMetering)(PluginFilter&);
};

const Product products[]{
    {"equaliser", vesk2::createFilter, makeEditor<vesk2::PluginEditor>,
     makeEditor<WithoutMetering<vesk2::PluginEditor>>},
    {"compressor", vesk3::createFilter, makeEditor<vesk3::PluginEditor>,
     makeEditor<WithoutMetering<vesk3::PluginEditor>>},
};

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1.0e-9;
}

void collectMeters(juce::Component& parent, std::vector<veskPluginSuite::MeterComponent*>& found)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* meter = dynamic_cast<veskPluginSuite::MeterComponent*>(child))
            found.push_back(meter);
        collectMeters(*child, found);
    }
}

struct Run
{
    double cpuSeconds = 0.0;
    bool showing = false;
    bool needlesMoved = false;
};

/** Shows the editor in a window of its own (metering runs only for an editor on screen) and keeps
    loud and quiet audio flowing at about real time while the message loop runs. */
Run measure(PluginFilter& filter, std::unique_ptr<juce::AudioProcessorEditor> editor, double seconds)
{
    editor->addToDesktop(0);
    editor->setVisible(true);
    vesk::testing::runMessageLoop(200);

    std::vector<veskPluginSuite::MeterComponent*> meters;
    collectMeters(*editor, meters);
    std::vector<float> atStart;
    for (auto* meter : meters)
        atStart.push_back(meter->getNeedleAngle());

    Run run;
    run.showing = editor->isShowing();
    const auto blockMilliseconds = 512.0 * 1000.0 / 44100.0;
    const auto blocks = static_cast<int>(seconds * 1000.0 / blockMilliseconds);
    const auto start = processCpuSeconds();
    for (int b = 0; b < blocks; ++b)
    {
        vesk::testing::playSine(filter, b % 20 < 10 ? 0.9f : 0.05f, 512.0 / 44100.0);
        vesk::testing::runMessageLoop(static_cast<int>(blockMilliseconds));
    }
    run.cpuSeconds = processCpuSeconds() - start;

    for (size_t i = 0; i < meters.size(); ++i)
        run.needlesMoved = run.needlesMoved || meters[i]->getNeedleAngle() != atStart[i];
    editor.reset();
    return run;
}

bool benchmark(const Product& product, double seconds, int runs)
{
    auto filter = product.createFilter();
    filter->getPluginState().getAnalytics().setConsent(vendrosil::analytics::Model::Consent::refused);
    filter->setRateAndBufferSizeDetails(44100.0, 512);
    filter->prepareToPlay(44100.0, 512);

    // The first run warms caches and the font and picture decoders.
    const auto first = measure(*filter, product.createEditor(*filter), seconds);
    bool ok = first.showing && first.needlesMoved;
    if (!ok)
        std::printf("%s: the editor %s; no figures\n", product.name,
                    first.showing ? "was on screen but its needles never moved" : "never showed");

    // Turns, the quickest of each: other work on the machine only ever adds time.
    auto with = 1.0e9, without = 1.0e9;
    for (int run = 0; ok && run < runs; ++run)
    {
        const auto metered = measure(*filter, product.createEditor(*filter), seconds);
        const auto baseline = measure(*filter, product.createEditorWithoutMetering(*filter), seconds);
        ok = metered.needlesMoved && !baseline.needlesMoved;
        if (!ok)
            std::printf("%s: the needles did not follow the metering; no figures\n", product.name);
        with = std::min(with, metered.cpuSeconds);
        without = std::min(without, baseline.cpuSeconds);
    }
    if (ok)
        std::printf("%-10s CPU over %.1f s of audio: metering %.1f ms, metering stopped %.1f ms; "
                    "metering costs %.2f ms per second, ratio %.3f\n",
                    product.name, seconds, with * 1000.0, without * 1000.0, (with - without) * 1000.0 / seconds,
                    with / without);
    filter->releaseResources();
    return ok;
}

int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

} // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::max(0.5, std::atof(argv[1])) : 2.0;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    // Under Xvfb the first X error would otherwise end the process.
    XInitThreads();
    XSetErrorHandler(ignoreXErrors);

    // Without a consent file each editor opens as on first use; the real one is never touched.
    const vesk::testing::TemporaryHome home{"vesk-benchmark-home"};
    bool ok = true;
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        for (const auto& product : products)
            ok = benchmark(product, seconds, runs) && ok;
        juce::DeletedAtShutdown::deleteAll();
    }

    return ok ? 0 : 1;
}
