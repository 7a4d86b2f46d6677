// The equaliser's panel with a real filter: every knob bound to its parameter, the panel's
// geometry and focus order, and the output needle.

#include "editor/Slider.h"
#include "editor/equaliser/MainControls.h"
#include "editor/equaliser/PluginEditor.h"
#include "equaliser/CreatePluginFilter.h"
#include "tests/editor/PanelTestSupport.h"

#include <gtest/gtest.h>

using namespace vesk::testing;

namespace
{
// These tests build a real equaliser filter and its editor, find the editor's main-controls panel,
// and check four things against the knobRows table: each knob's bounds and arc, two-way binding
// between knob and parameter, Tab order, and the output meter's needle. The fixture records an
// analytics answer before creating the editor. It destroys the editor before the filter. Tests
// that need audio call prepareToPlay before playing a sine, then run the message loop so the
// panel's timers can catch up.
struct KnobRow
{
    const char* title;
    const char* parameterId;
    juce::Rectangle<int> bounds;
    float startDegrees, endDegrees;
};

// In Tab order, with the positions, sizes and arcs a musician sees under the background's scales.
const std::vector<KnobRow> knobRows{
    {"High Pass Frequency", "hiPassFreq", {36, 162, 46, 46}, -70.0f, 60.0f},
    {"Low Shelf Gain", "lowShelfGain", {157, 40, 51, 51}, -150.0f, 150.0f},
    {"Low Shelf Frequency", "lowShelfFreq", {159, 197, 46, 46}, -150.0f, 150.0f},
    {"Low Mid Gain", "lowMidGain", {284, 40, 51, 51}, -150.0f, 150.0f},
    {"Low Mid Q", "lowMidQ", {292, 130, 35, 35}, -135.0f, 135.0f},
    {"Low Mid Frequency", "lowMidFreq", {286, 197, 46, 46}, -150.0f, 150.0f},
    {"High Mid Gain", "hiMidGain", {408, 40, 51, 51}, -150.0f, 150.0f},
    {"High Mid Q", "hiMidQ", {416, 130, 35, 35}, -135.0f, 135.0f},
    {"High Mid Frequency", "hiMidFreq", {410, 197, 46, 46}, -150.0f, 150.0f},
    {"High Shelf Gain", "hiShelfGain", {534, 40, 51, 51}, -150.0f, 150.0f},
    {"High Shelf Frequency", "hiShelfFreq", {537, 197, 46, 46}, -150.0f, 150.0f},
    {"Low Pass Frequency", "lowPassFreq", {652, 162, 46, 46}, -60.0f, 70.0f},
    {"Output Gain", "gain", {795, 191, 51, 51}, -150.0f, 150.0f},
};

// Each test gets a fresh filter, editor and panel pointer; panel stays null if the editor holds no
// MainControls, which every test checks first.
struct EqualiserPanel : ::testing::Test
{
    EqualiserPanel()
    {
        // Answered, so that no dialog covers the panel.
        filter->getPluginState().getAnalytics().setConsent(vendrosil::analytics::Model::Consent::refused);
        // The editor from createEditorIfNeeded is owned here, so the fixture must delete it.
        editor.reset(filter->createEditorIfNeeded());
        panel = findPanel<vesk2::MainControls>(*editor);
    }

    ~EqualiserPanel() override
    {
        // The editor goes first so it never outlives the filter it was built on.
        editor.reset();
        filter.reset();
    }

    veskPluginSuite::Slider& knob(const char* title)
    {
        // A null panel falls through to a null component, so a missing panel throws the same way
        // as a missing knob.
        auto* component = panel != nullptr ? findByTitle(*panel, title) : nullptr;
        auto* slider = dynamic_cast<veskPluginSuite::Slider*>(component);
        // Throwing instead of returning null turns a wrong title into a failed test with the title
        // in its message, not a crash.
        if (slider == nullptr)
            throw std::runtime_error(std::string{"no knob titled "} + title);
        return *slider;
    }

    juce::RangedAudioParameter& parameter(const char* id) { return *filter->getParameterStates().getParameter(id); }

    // Declared before editor, so it already exists when the constructor builds the editor from it.
    std::unique_ptr<veskPluginSuite::PluginFilter> filter = vesk2::createFilter();
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    vesk2::MainControls* panel = nullptr;
};
} // namespace

TEST_F(EqualiserPanel, HasTheEditorAndPanelSizes)
{
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(editor->getWidth(), 918);
    EXPECT_EQ(editor->getHeight(), 339);
    EXPECT_EQ(panel->getBounds(), juce::Rectangle<int>(15, 40, 888, 284));
    EXPECT_TRUE(dynamic_cast<vesk2::PluginEditor*>(editor.get()) != nullptr);
}

TEST_F(EqualiserPanel, PlacesEveryKnobWithItsArcInsideThePanel)
{
    ASSERT_NE(panel, nullptr);
    for (const auto& row : knobRows)
    {
        SCOPED_TRACE(row.title);
        auto& k = knob(row.title);
        EXPECT_EQ(k.getBounds(), row.bounds);
        EXPECT_TRUE(panel->getLocalBounds().contains(k.getBounds()));
        // Start and end are both compared as offsets of one full turn.
        const auto arc = k.getRotaryParameters();
        // Arcs are kept in JUCE's non-negative form: one turn added to negative starts.
        EXPECT_NEAR(juce::radiansToDegrees(arc.startAngleRadians) - 360.0f, row.startDegrees, 0.01f);
        EXPECT_NEAR(juce::radiansToDegrees(arc.endAngleRadians) - 360.0f, row.endDegrees, 0.01f);
        EXPECT_TRUE(arc.stopAtEnd);
    }
    // Exactly one meter, in the space right of the knobs.
    EXPECT_EQ(meters(*panel).size(), 1u);
    EXPECT_EQ(meters(*panel).front()->getBounds(), juce::Rectangle<int>(732, 71, 88, 39));
}

TEST_F(EqualiserPanel, EveryKnobFollowsItsParameterAndMovesIt)
{
    ASSERT_NE(panel, nullptr);
    for (const auto& row : knobRows)
    {
        SCOPED_TRACE(row.title);
        auto& k = knob(row.title);
        auto& p = parameter(row.parameterId);

        p.setValueNotifyingHost(0.25f);
        // Parameter-to-knob updates are delivered through the message loop, so it must run before
        // the knob is read.
        runMessageLoop(20);
        // Compared as a proportion of the knob's length, because the knob's value is in parameter
        // units, not normalised.
        EXPECT_NEAR(k.valueToProportionOfLength(k.getValue()), 0.25, 0.01);

        // Normalised values of every parameter, in getParameters order, taken before the knob
        // moves.
        const auto before = [&]
        {
            std::vector<float> values;
            for (auto* q : filter->getParameters())
                values.push_back(q->getValue());
            return values;
        }();
        // A synchronous notification pushes the change to the parameter before the next line, with
        // no message loop run.
        k.setValue(k.proportionOfLengthToValue(0.75), juce::sendNotificationSync);
        EXPECT_NEAR(p.getValue(), 0.75f, 0.01f);
        // Only this knob's parameter moved.
        const auto& all = filter->getParameters();
        for (int i = 0; i < all.size(); ++i)
        {
            if (all[i] == &p)
                continue;
            // Indices match because before was filled from the same list in the same order.
            EXPECT_EQ(all[i]->getValue(), before[static_cast<size_t>(i)]) << all[i]->getName(32);
        }
    }
}

TEST_F(EqualiserPanel, TabVisitsTheKnobsColumnByColumn)
{
    ASSERT_NE(panel, nullptr);
    // Taken from the editor, not the panel, so any wrong hop out of the panel shows up in the
    // order.
    auto traverser = editor->createKeyboardFocusTraverser();
    std::vector<juce::String> order;
    // The header's preferences button comes before the panel; the panel's own order starts here.
    auto* current = findByTitle(*panel, knobRows.front().title);
    // Stops at the table's length, or early if the traverser runs out of components.
    for (size_t i = 0; current != nullptr && i < knobRows.size(); ++i)
    {
        order.push_back(current->getTitle());
        current = traverser->getNextComponent(current);
    }
    std::vector<juce::String> expected;
    for (const auto& row : knobRows)
        expected.push_back(row.title);
    EXPECT_EQ(order, expected);
}

TEST_F(EqualiserPanel, NeedleStaysDownWithoutAProcessorAndFollowsTheOutputWithOne)
{
    ASSERT_NE(panel, nullptr);
    auto* meter = meters(*panel).front();

    // No processor before the first activation: ticks leave the needle at rest.
    runMessageLoop(150);
    // -30° is the needle's rest position.
    EXPECT_NEAR(needleDegrees(*meter), -30.0f, 0.01f);

    filter->setRateAndBufferSizeDetails(44100.0, 512);
    filter->prepareToPlay(44100.0, 512);
    // A sine peaking at -6 dBFS: the needle turns 1 degree per dB from -30 at -60 dB.
    playSine(*filter, 0.5f, 1.0);
    runMessageLoop(150);
    // Amplitude 0.5 is about -6 dBFS, which is 54 dB above -60, so the needle sits at -30 + 54 =
    // 24°, within the 0.5° tolerance.
    EXPECT_NEAR(needleDegrees(*meter), 24.0f, 0.5f);

    // After deactivation the needle keeps its last value.
    filter->releaseResources();
    runMessageLoop(150);
    EXPECT_NEAR(needleDegrees(*meter), 24.0f, 0.5f);
}

namespace
{
// The equaliser's editor with some other panel, or none, in place of its own.
struct EditorWithOtherPanel : vesk2::PluginEditor
{
    // Swaps in the given component, possibly null, through setMainControls after the base editor
    // is built.
    EditorWithOtherPanel(veskPluginSuite::PluginFilter& filterToEdit, std::unique_ptr<juce::Component> panel)
        : vesk2::PluginEditor(filterToEdit)
    {
        setMainControls(std::move(panel));
    }
};
} // namespace

TEST_F(EqualiserPanel, MeteringLeavesAnotherPanelOrNoneAlone)
{
    filter->setRateAndBufferSizeDetails(44100.0, 512);
    filter->prepareToPlay(44100.0, 512);
    // Audio is played first so there is a level the meter would pick up if any MainControls were
    // present.
    playSine(*filter, 1.0f, 0.2);
    // Only the editors built in the loop stay alive.
    editor.reset();

    // Covers both a null panel and a plain component that has no meter.
    for (const bool withPanel : {false, true})
    {
        SCOPED_TRACE(withPanel);
        auto other = withPanel ? std::make_unique<juce::Component>() : nullptr;
        auto* otherPanel = other.get();
        EditorWithOtherPanel withOther{*filter, std::move(other)};
        runMessageLoop(100);
        EXPECT_EQ(findPanel<vesk2::MainControls>(withOther), nullptr);
        if (otherPanel != nullptr)
        {
            // The replacement still gets added as a child of the editor.
            EXPECT_TRUE(otherPanel->getParentComponent() == &withOther);
        }
    }
}
