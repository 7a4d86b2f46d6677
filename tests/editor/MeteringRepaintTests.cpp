// What a tick of the 30 Hz metering repaints, with audio running. (What metering costs in CPU
// time is measured by tools/benchmarks/MeteringBenchmark.cpp.)

#include "compressor/CreatePluginFilter.h"
#include "equaliser/CreatePluginFilter.h"
#include "tests/editor/PanelTestSupport.h"

#include <gtest/gtest.h>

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

struct Product
{
    const char* name;
    std::unique_ptr<veskPluginSuite::PluginFilter> (*createFilter)();
    std::vector<juce::Rectangle<int>> meterBoxes; // in panel pixels
};

// Test names show the plug-in, not the bytes of the row.
[[maybe_unused]] void PrintTo(const Product& product, std::ostream* stream) { *stream << product.name; }

const Product products[]{
    {"equaliser", vesk2::createFilter, {{732, 71, 88, 39}}},
    {"compressor", vesk3::createFilter, {{402, 76, 88, 39}, {610, 122, 88, 39}}},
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

INSTANTIATE_TEST_SUITE_P(BothPlugIns, Metering, ::testing::ValuesIn(products),
                         [](const auto& test) { return std::string{test.param.name}; });
