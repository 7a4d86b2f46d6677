// What the 30 Hz metering costs: the areas a meter tick repaints, and the CPU time of metering
// with audio running against the same editor whose metering never runs.

#include "compressor/CreatePluginFilter.h"
#include "compressor/PluginEditor.h"
#include "editor/equaliser/PluginEditor.h"
#include "equaliser/CreatePluginFilter.h"
#include "tests/editor/PanelTestSupport.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace vesk::testing;

namespace
{
// Sits where JUCE keeps a component's cached image and hears of every area repainted in it or
// in its children, before the window is told.
class RepaintRecorder final : public juce::CachedComponentImage
{
public:
    void paint(juce::Graphics&) override {}
    bool invalidateAll() override
    {
        areas.add(juce::Rectangle<int>{0, 0, 1 << 16, 1 << 16});
        return true;
    }
    bool invalidate(const juce::Rectangle<int>& area) override
    {
        areas.add(area);
        return true;
    }
    void releaseResources() override {}

    juce::RectangleList<int> areas;
};

// The plug-in's own editor whose metering callback never does anything: the baseline.
template<typename Editor>
struct WithoutMetering final : Editor
{
    using Editor::Editor;
    void meteringTimerCallback() override {}
};

template<typename Editor>
std::unique_ptr<juce::AudioProcessorEditor> makeWithoutMetering(veskPluginSuite::PluginFilter& filter)
{
    return std::make_unique<WithoutMetering<Editor>>(filter);
}

struct Product
{
    const char* name;
    std::unique_ptr<veskPluginSuite::PluginFilter> (*createFilter)();
    std::unique_ptr<juce::AudioProcessorEditor> (*createEditorWithoutMetering)(veskPluginSuite::PluginFilter&);
    std::vector<juce::Rectangle<int>> meterBoxes; // in panel pixels
};

// Test names show the plug-in, not the bytes of the row.
[[maybe_unused]] void PrintTo(const Product& product, std::ostream* stream) { *stream << product.name; }

const Product products[]{
    {"equaliser", vesk2::createFilter, makeWithoutMetering<vesk2::PluginEditor>, {{732, 71, 88, 39}}},
    {"compressor",
     vesk3::createFilter,
     makeWithoutMetering<vesk3::PluginEditor>,
     {{402, 76, 88, 39}, {610, 122, 88, 39}}},
};

constexpr juce::Point<int> panelOrigin{15, 40};

struct Metering : ::testing::TestWithParam<Product>
{
    Metering()
    {
        filter->getPluginState().getAnalytics().setConsent(vendrosil::analytics::Model::Consent::refused);
        filter->setRateAndBufferSizeDetails(44100.0, 512);
        filter->prepareToPlay(44100.0, 512);
    }

    ~Metering() override
    {
        filter->releaseResources();
        filter.reset();
    }

    std::unique_ptr<veskPluginSuite::PluginFilter> filter = GetParam().createFilter();
};

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1.0e-9;
}

/** Keeps audio flowing at about real time for `seconds` while the message loop runs. */
void runAudio(veskPluginSuite::PluginFilter& filter, double seconds)
{
    const auto blockMilliseconds = 512.0 * 1000.0 / 44100.0;
    const auto blocks = static_cast<int>(seconds * 1000.0 / blockMilliseconds);
    for (int b = 0; b < blocks; ++b)
    {
        playSine(filter, b % 20 < 10 ? 0.9f : 0.05f, 512.0 / 44100.0);
        runMessageLoop(static_cast<int>(blockMilliseconds));
    }
}
} // namespace

TEST_P(Metering, ATickRepaintsOnlyTheNeedles)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor{filter->createEditorIfNeeded()};
    editor->addToDesktop(0);
    editor->setVisible(true);
    // Showing the window moves the keyboard focus to the first knob, which repaints it once.
    runMessageLoop(600);

    auto* recorder = new RepaintRecorder;
    editor->setCachedComponentImage(recorder);
    recorder->areas.clear();

    runAudio(*filter, 1.0);
    ASSERT_FALSE(recorder->areas.isEmpty()) << "the needles were repainted while audio ran";

    juce::RectangleList<int> needles;
    for (const auto& box : GetParam().meterBoxes)
        needles.add(box + panelOrigin);
    for (const auto& area : recorder->areas)
        EXPECT_TRUE(needles.containsRectangle(area)) << area.toString();

    editor->setCachedComponentImage(nullptr);
    editor.reset();
}

TEST_P(Metering, CpuTimeOfMeteringAgainstTheSameEditorWithoutIt)
{
    const auto measure = [this](bool metering)
    {
        auto editor = metering ? std::unique_ptr<juce::AudioProcessorEditor>{filter->createEditorIfNeeded()}
                               : GetParam().createEditorWithoutMetering(*filter);
        editor->addToDesktop(0);
        editor->setVisible(true);
        runMessageLoop(200);
        const auto start = processCpuSeconds();
        runAudio(*filter, 2.0);
        const auto used = processCpuSeconds() - start;
        editor.reset();
        return used;
    };

    measure(true); // warms caches and the font and picture decoders
    // Alternating runs, the quickest of each: other work on the machine only ever adds time.
    auto with = 1.0e9, without = 1.0e9;
    for (int run = 0; run < 3; ++run)
    {
        with = std::min(with, measure(true));
        without = std::min(without, measure(false));
    }
    std::cout << "[ figures  ] " << GetParam().name << ": CPU over 2 s of audio with 30 Hz metering " << with * 1000.0
              << " ms, with the timer stopped " << without * 1000.0 << " ms, metering costs "
              << (with - without) * 500.0 << " ms per second (ratio " << with / without << ")" << std::endl;
    RecordProperty("cpuWithMeteringMs", static_cast<int>(with * 1000.0));
    RecordProperty("cpuWithoutMeteringMs", static_cast<int>(without * 1000.0));
}

INSTANTIATE_TEST_SUITE_P(BothPlugIns, Metering, ::testing::ValuesIn(products),
                         [](const auto& test) { return std::string{test.param.name}; });
