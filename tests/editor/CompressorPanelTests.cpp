// The compressor's panel with a real filter: knobs, button and switch bound to their
// parameters, geometry, focus order, the two needles and the threshold marker.

#include "compressor/CreatePluginFilter.h"
#include "compressor/MainControls.h"
#include "compressor/PluginEditor.h"
#include "editor/Slider.h"
#include "editor/ToggleButton.h"
#include "editor/ToggleSwitch.h"
#include "tests/editor/PanelTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vesk::testing;

namespace
{
// One row per control: the title used to find it, the parameter id it is bound to, and its
// expected bounds relative to its parent.
struct ControlGeometry
{
    const char* title;
    const char* parameterId;
    juce::Rectangle<int> bounds;
};

// In Tab order, which differs from the order the panel builds them in.
const std::vector<ControlGeometry> controlRows{
    {"Input Gain", "inputGain", {35, 164, 51, 51}},
    {"Ratio", "ratio", {157, 52, 51, 51}},
    {"Threshold", "threshold", {284, 52, 51, 51}},
    {"Attack", "attack", {157, 164, 51, 51}},
    {"Release", "release", {284, 164, 51, 51}},
    {"Auto Release", "autoRelease", {228, 116, 32, 32}},
    {"Makeup Gain", "makeUpGain", {777, 52, 51, 51}},
    {"Dry/Wet", "blend", {780, 170, 46, 46}},
    {"Output Metering", "ioMetering", {424, 183, 40, 31}},
};

struct CompressorPanel : ::testing::Test
{
    CompressorPanel()
    {
        // Consent is settled before createEditorIfNeeded, so the editor is built with that
        // decision already made.
        filter->getPluginState().getAnalytics().setConsent(vendrosil::analytics::Model::Consent::refused);
        editor.reset(filter->createEditorIfNeeded());
        panel = findPanel<vesk3::MainControls>(*editor);
    }

    // The editor holds a reference to the filter, so it is destroyed first.
    ~CompressorPanel() override
    {
        editor.reset();
        filter.reset();
    }

    // Throws when the panel or the titled control is missing, so the test fails with a message
    // rather than dereferencing null.
    juce::Component& control(const char* title)
    {
        auto* component = panel != nullptr ? findByTitle(*panel, title) : nullptr;
        if (component == nullptr)
            throw std::runtime_error(std::string{"no control titled "} + title);
        return *component;
    }

    // Dereferenced unchecked, so the id must name one of the filter's parameters.
    juce::RangedAudioParameter& parameter(const char* id) { return *filter->getParameterStates().getParameter(id); }

    // Until this runs the panel's meters stay at their resting positions, as the threshold marker
    // test checks.
    void activate()
    {
        filter->setRateAndBufferSizeDetails(44100.0, 512);
        filter->prepareToPlay(44100.0, 512);
    }

    std::unique_ptr<veskPluginSuite::PluginFilter> filter = vesk3::createFilter();
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    vesk3::MainControls* panel = nullptr;
};
} // namespace

TEST_F(CompressorPanel, HasTheEditorAndPanelSizesAndPlacesEveryControl)
{
    ASSERT_NE(panel, nullptr);
    // The editor is 15 + 888 + 15 = 918 wide and 40 + 284 + 15 = 339 high around the panel.
    EXPECT_EQ(editor->getWidth(), 918);
    EXPECT_EQ(editor->getHeight(), 339);
    EXPECT_EQ(panel->getBounds(), juce::Rectangle<int>(15, 40, 888, 284));
    for (const auto& row : controlRows)
    {
        SCOPED_TRACE(row.title);
        EXPECT_EQ(control(row.title).getBounds(), row.bounds);
    }
    EXPECT_NE(dynamic_cast<veskPluginSuite::ToggleSwitch*>(&control("Output Metering")), nullptr);
    EXPECT_NE(dynamic_cast<veskPluginSuite::ToggleButton*>(&control("Auto Release")), nullptr);
    EXPECT_EQ(dynamic_cast<veskPluginSuite::ToggleSwitch*>(&control("Auto Release")), nullptr);

    // Three meters: level, gain reduction, and the threshold marker, which sits at the same bounds
    // as the level meter in its own colour.
    const auto m = meters(*panel);
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0]->getBounds(), juce::Rectangle<int>(402, 76, 88, 39));
    EXPECT_EQ(m[1]->getBounds(), juce::Rectangle<int>(610, 122, 88, 39));
    EXPECT_EQ(m[2]->getBounds(), m[0]->getBounds());
    EXPECT_EQ(m[0]->findColour(0), juce::Colours::black);
    EXPECT_EQ(m[2]->findColour(0), juce::Colour(0xFFBF0B09));
    // At rest before any update: level and gain reduction at -30 degrees, the marker at -20, shown.
    EXPECT_NEAR(needleDegrees(*m[0]), -30.0f, 0.01f);
    EXPECT_NEAR(needleDegrees(*m[1]), -30.0f, 0.01f);
    EXPECT_NEAR(needleDegrees(*m[2]), -20.0f, 0.01f);
    EXPECT_TRUE(m[2]->isVisible());
}

TEST_F(CompressorPanel, EveryControlFollowsItsParameterAndMovesIt)
{
    ASSERT_NE(panel, nullptr);
    for (const auto& row : controlRows)
    {
        SCOPED_TRACE(row.title);
        auto& c = control(row.title);
        auto& p = parameter(row.parameterId);
        // Snapshots every parameter; it is taken again after the first direction so that only the
        // control's own move is compared against the others.
        std::vector<float> before;
        for (auto* q : filter->getParameters())
            before.push_back(q->getValue());

        if (auto* knob = dynamic_cast<juce::Slider*>(&c))
        {
            // Parameter-to-control direction: the knob picks up the change only once the message
            // loop has run.
            p.setValueNotifyingHost(0.25f);
            runMessageLoop(20);
            EXPECT_NEAR(knob->valueToProportionOfLength(knob->getValue()), 0.25, 0.01);
            before = {};
            for (auto* q : filter->getParameters())
                before.push_back(q->getValue());
            // Control-to-parameter direction with synchronous notification, so the parameter
            // changes without the message loop.
            knob->setValue(knob->proportionOfLengthToValue(0.75), juce::sendNotificationSync);
            EXPECT_NEAR(p.getValue(), 0.75f, 0.01f);
        }
        else if (auto* button = dynamic_cast<juce::Button*>(&c))
        {
            // Flips the parameter away from its current state; the click then flips it back, so it
            // ends at wasOn.
            const auto wasOn = p.getValue() >= 0.5f;
            p.setValueNotifyingHost(wasOn ? 0.0f : 1.0f);
            runMessageLoop(20);
            EXPECT_EQ(button->getToggleState(), !wasOn);
            before = {};
            for (auto* q : filter->getParameters())
                before.push_back(q->getValue());
            button->triggerClick();
            runMessageLoop(20);
            EXPECT_EQ(p.getValue() >= 0.5f, wasOn);
        }
        else
        {
            ADD_FAILURE() << "neither knob nor button";
        }

        // Every other parameter must keep its value, which catches a control bound to the wrong
        // parameter.
        const auto& all = filter->getParameters();
        for (int i = 0; i < all.size(); ++i)
        {
            if (all[i] == &p)
                continue;
            EXPECT_EQ(all[i]->getValue(), before[static_cast<size_t>(i)]) << all[i]->getName(32);
        }
    }
}

TEST_F(CompressorPanel, TabFollowsTheControlsTableNotTheBuildOrder)
{
    ASSERT_NE(panel, nullptr);
    auto traverser = editor->createKeyboardFocusTraverser();
    std::vector<juce::String> order;
    // The header's preferences button comes before the panel; the panel's own order starts here.
    auto* current = findByTitle(*panel, controlRows.front().title);
    for (size_t i = 0; current != nullptr && i < controlRows.size(); ++i)
    {
        order.push_back(current->getTitle());
        current = traverser->getNextComponent(current);
    }
    std::vector<juce::String> expected;
    for (const auto& row : controlRows)
        expected.push_back(row.title);
    EXPECT_EQ(order, expected);
}

// The marker moves 1 degree per dB around -30: -30 dB gives 0 degrees, -10 gives 20 and -50 gives
// -20. Before activation it stays at its resting -20.
TEST_F(CompressorPanel, ThresholdMarkerFollowsTheThresholdWhileTheInputIsMetered)
{
    ASSERT_NE(panel, nullptr);
    auto* marker = meters(*panel)[2];
    auto& threshold = parameter("threshold");
    auto& ioMetering = parameter("ioMetering");

    // Without a processor nothing changes, whatever the parameters do.
    threshold.setValueNotifyingHost(threshold.convertTo0to1(-30.0f));
    ioMetering.setValueNotifyingHost(1.0f);
    runMessageLoop(150);
    EXPECT_TRUE(marker->isVisible());
    EXPECT_NEAR(needleDegrees(*marker), -20.0f, 0.01f);

    activate();
    runMessageLoop(150);
    // With ioMetering at 1 after activation the output is metered, so the marker is hidden.
    EXPECT_FALSE(marker->isVisible()) << "hidden while the output is metered";
    EXPECT_NEAR(needleDegrees(*marker), 0.0f, 0.01f) << "given its value even while hidden";

    ioMetering.setValueNotifyingHost(0.0f);
    threshold.setValueNotifyingHost(threshold.convertTo0to1(-10.0f));
    runMessageLoop(150);
    EXPECT_TRUE(marker->isVisible());
    EXPECT_NEAR(needleDegrees(*marker), 20.0f, 0.01f);

    threshold.setValueNotifyingHost(threshold.convertTo0to1(-50.0f));
    runMessageLoop(150);
    EXPECT_NEAR(needleDegrees(*marker), -20.0f, 0.01f);
}

TEST_F(CompressorPanel, NeedlesShowLevelAndGainReduction)
{
    ASSERT_NE(panel, nullptr);
    const auto m = meters(*panel);
    // In silence the level needle rests at -30 and the reduction needle at +30, which means no
    // gain reduction.
    activate();
    runMessageLoop(150);
    // Silence: level at the bottom, no gain reduction at the right end.
    EXPECT_NEAR(needleDegrees(*m[0]), -30.0f, 0.5f);
    EXPECT_NEAR(needleDegrees(*m[1]), 30.0f, 0.5f);

    // A loud sine far over the threshold: the level needle rises, the reduction needle falls.
    parameter("ratio").setValueNotifyingHost(1.0f);
    playSine(*filter, 1.0f, 2.0);
    runMessageLoop(150);
    EXPECT_GT(needleDegrees(*m[0]), 20.0f);
    EXPECT_LT(needleDegrees(*m[1]), 25.0f);
}

// normalise gives a value's proportion of the parameter's range: with -50 to -10, the value -30
// gives 0.5 and -20 gives (−20 + 50) / 40 = 0.75.
TEST(CompressorNormalise, GivesTheProportionOrZero)
{
    juce::AudioParameterFloat parameter{juce::ParameterID{"t", 1}, "T", {-50.0f, -10.0f}, -10.0f};
    struct Case
    {
        float value;
        float expected;
    };
    for (const auto& c : std::vector<Case>{{-50.0f, 0.0f}, {-30.0f, 0.5f}, {-10.0f, 1.0f}, {-20.0f, 0.75f}})
    {
        parameter.setValueNotifyingHost(parameter.convertTo0to1(c.value));
        EXPECT_NEAR(vesk3::normalise(parameter).get(), c.expected, 1.0e-6f) << c.value;
    }
    // A value that is not a number reaches the parameter only through its raw value.
    static_cast<juce::AudioProcessorParameter&>(parameter).setValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(vesk3::normalise(parameter).get(), 0.0f);
}
