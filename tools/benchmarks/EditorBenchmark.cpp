// Time to build an editor and take it down again (what JUCE's client does each time a host asks
// whether there is an editor), and to build, show and paint it once, next to a plain
// juce::AudioProcessorEditor that decodes the same background picture and draws it. Compare the
// pairs in one run, under a display:
//   xvfb-run -a vesk_editor_benchmark

#include "editor/PluginEditor.h"
#include "shell/PluginFilter.h"
#include "shell/PluginIdentity.h"
#include "tests/TemporaryHome.h"

#include <Vesk2BinaryData.h>

#include <X11/Xlib.h>
#include <benchmark/benchmark.h>

juce::String veskPluginSuite::getPluginName() { return "Vesk Benchmark"; }

namespace
{
using veskPluginSuite::PluginFilter;

juce::Image decodeBackground()
{
    return juce::ImageFileFormat::loadFrom(vesk2::binaryData::background2x_png,
                                           size_t(vesk2::binaryData::background2x_pngSize));
}

/** The least an editor showing the same picture can do. */
class PlainEditor : public juce::AudioProcessorEditor
{
public:
    explicit PlainEditor(juce::AudioProcessor& processorToShow)
        : juce::AudioProcessorEditor(processorToShow), picture(decodeBackground())
    {
        setSize(918, 339);
    }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(juce::Colours::black);
        g.drawImage(picture, juce::Rectangle<int>(15, 40, 888, 284).toFloat());
    }

private:
    juce::Image picture;
};

/** A plug-in editor on the frame, made the way both plug-ins make theirs: the picture decoded and
    set, then a panel. */
class FrameEditor : public veskPluginSuite::PluginEditor
{
public:
    explicit FrameEditor(PluginFilter& filterToEdit) : PluginEditor(filterToEdit)
    {
        setBackgroundImage(decodeBackground(), 2.0);
        setMainControls(std::make_unique<juce::Component>());
    }

private:
    void meteringTimerCallback() override {}
};

std::unique_ptr<PluginFilter> makeFilter()
{
    return std::make_unique<PluginFilter>(
        juce::AudioProcessorValueTreeState::ParameterLayout{},
        [](PluginFilter&) -> std::unique_ptr<veskPluginSuite::AudioProcessor> { return nullptr; },
        [](PluginFilter& filter) -> std::unique_ptr<veskPluginSuite::PluginEditor>
        { return std::make_unique<FrameEditor>(filter); });
}

std::unique_ptr<juce::AudioProcessorEditor> makePlainEditor(PluginFilter& filter)
{
    return std::make_unique<PlainEditor>(filter);
}

std::unique_ptr<juce::AudioProcessorEditor> makeFrameEditor(PluginFilter& filter)
{
    return std::unique_ptr<juce::AudioProcessorEditor>(filter.createEditor());
}

using EditorMaker = std::unique_ptr<juce::AudioProcessorEditor> (*)(PluginFilter&);

void buildAndDestroy(benchmark::State& state, EditorMaker make)
{
    const auto filter = makeFilter();

    for (auto _ : state)
    {
        auto editor = make(*filter);
        benchmark::DoNotOptimize(editor.get());
    }
}

/** The host's window already exists; the editor is put into it, drawn once and taken out. */
void buildShowAndPaint(benchmark::State& state, EditorMaker make)
{
    const auto filter = makeFilter();
    juce::Component hostWindow;
    hostWindow.setSize(918, 339);
    hostWindow.setVisible(true);
    hostWindow.addToDesktop(0);

    for (auto _ : state)
    {
        auto editor = make(*filter);
        hostWindow.addAndMakeVisible(*editor);
        auto picture = editor->createComponentSnapshot(editor->getLocalBounds(), true, 1.0f);
        benchmark::DoNotOptimize(picture.getPixelData());
        editor.reset();
    }

    hostWindow.removeFromDesktop();
}

BENCHMARK_CAPTURE(buildAndDestroy, plain_editor, makePlainEditor)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(buildAndDestroy, frame_editor, makeFrameEditor)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(buildShowAndPaint, plain_editor, makePlainEditor)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(buildShowAndPaint, frame_editor, makeFrameEditor)->Unit(benchmark::kMillisecond);

int ignoreXErrors(Display*, XErrorEvent*) { return 0; }
} // namespace

int main(int argc, char** argv)
{
    // Under Xvfb the first X error would otherwise end the process.
    XInitThreads();
    XSetErrorHandler(ignoreXErrors);

    const vesk::testing::TemporaryHome home{"vesk-benchmark-home"};
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        juce::DeletedAtShutdown::deleteAll();
    }

    return 0;
}
