// Both plug-ins' panels with a real filter: every control bound to its parameter, the panel's
// geometry and focus order, and the needles; then what only one of the two panels has.

#include "compressor/CreatePluginFilter.h"
#include "compressor/MainControls.h"
#include "compressor/PluginEditor.h"
#include "editor/Slider.h"
#include "editor/ToggleButton.h"
#include "editor/ToggleSwitch.h"
#include "editor/equaliser/MainControls.h"
#include "editor/equaliser/PluginEditor.h"
#include "equaliser/CreatePluginFilter.h"
#include "tests/editor/PanelTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using namespace vesk::testing;
using veskPluginSuite::PluginFilter;

namespace
{
// Opens each plug-in's editor over its real filter and checks the panel inside it: the sizes, each
// listed control's bounds, arc, kind and two-way binding to its parameter, the Tab order, the
// meter boxes and needle readings, and that disabling the panel changes no pixel. Each row of the
// two control tables pairs a title, which is how controls are found in the panel, with a parameter
// ID and the expected geometry. A Product bundles one plug-in's factory functions and tables as
// plain pointers, so the parameterised PluginPanel suite runs the same tests for both. OpenEditor
// builds the filter, then the editor, then finds the panel, and every fixture inherits it.
enum class Kind
{
    knob,
    button,
    toggleSwitch
};

// Expected rotary range in degrees, with 0 as straight up, as the tables write it; the test
// subtracts one turn from the knob's stored radians before comparing.
struct Arc
{
    float startDegrees, endDegrees;
};

// One row of a control table; rows that leave arc empty skip the arc assertions, and kind defaults
// to knob.
struct Control
{
    const char* title;
    const char* parameterId;
    juce::Rectangle<int> bounds;
    std::optional<Arc> arc = {};
    Kind kind = Kind::knob;
};

// In Tab order, with the positions, sizes and arcs a musician sees under the background's scales;
// Tab goes column by column.
const std::vector<Control> equaliserControls{
    {"High Pass Frequency", "hiPassFreq", {36, 162, 46, 46}, Arc{-70.0f, 60.0f}},
    {"Low Shelf Gain", "lowShelfGain", {157, 40, 51, 51}, Arc{-150.0f, 150.0f}},
    {"Low Shelf Frequency", "lowShelfFreq", {159, 197, 46, 46}, Arc{-150.0f, 150.0f}},
    {"Low Mid Gain", "lowMidGain", {284, 40, 51, 51}, Arc{-150.0f, 150.0f}},
    {"Low Mid Q", "lowMidQ", {292, 130, 35, 35}, Arc{-135.0f, 135.0f}},
    {"Low Mid Frequency", "lowMidFreq", {286, 197, 46, 46}, Arc{-150.0f, 150.0f}},
    {"High Mid Gain", "hiMidGain", {408, 40, 51, 51}, Arc{-150.0f, 150.0f}},
    {"High Mid Q", "hiMidQ", {416, 130, 35, 35}, Arc{-135.0f, 135.0f}},
    {"High Mid Frequency", "hiMidFreq", {410, 197, 46, 46}, Arc{-150.0f, 150.0f}},
    {"High Shelf Gain", "hiShelfGain", {534, 40, 51, 51}, Arc{-150.0f, 150.0f}},
    {"High Shelf Frequency", "hiShelfFreq", {537, 197, 46, 46}, Arc{-150.0f, 150.0f}},
    {"Low Pass Frequency", "lowPassFreq", {652, 162, 46, 46}, Arc{-60.0f, 70.0f}},
    {"Output Gain", "gain", {795, 191, 51, 51}, Arc{-150.0f, 150.0f}},
};

// In Tab order, which differs from the order the panel builds them in.
const std::vector<Control> compressorControls{
    {"Input Gain", "inputGain", {35, 164, 51, 51}},
    {"Ratio", "ratio", {157, 52, 51, 51}},
    {"Threshold", "threshold", {284, 52, 51, 51}},
    {"Attack", "attack", {157, 164, 51, 51}},
    {"Release", "release", {284, 164, 51, 51}},
    {"Auto Release", "autoRelease", {228, 116, 32, 32}, {}, Kind::button},
    {"Makeup Gain", "makeUpGain", {777, 52, 51, 51}},
    {"Dry/Wet", "blend", {780, 170, 46, 46}},
    {"Output Metering", "ioMetering", {424, 183, 40, 31}, {}, Kind::toggleSwitch},
};

// Wraps the findPanel template in a plain function so its address fits Product's findPanel
// pointer.
template<typename Panel>
juce::Component* panelOfType(juce::Component& editor)
{
    return findPanel<Panel>(editor);
}

// True only when the editor's dynamic type is Editor or derives from it.
template<typename Editor>
bool isA(juce::AudioProcessorEditor& editor)
{
    return dynamic_cast<Editor*>(&editor) != nullptr;
}

// The plug-in's editor with some other panel, or none, in place of its own.
template<typename Editor>
struct EditorWithOtherPanel final : Editor
{
    // The base constructor first builds the editor with its own panel; setMainControls then
    // replaces it with the given component, which may be null.
    EditorWithOtherPanel(PluginFilter& filterToEdit, std::unique_ptr<juce::Component> panel) : Editor(filterToEdit)
    {
        this->setMainControls(std::move(panel));
    }
};

// Returned through the base pointer so both plug-ins fit the same Product field.
template<typename Editor>
std::unique_ptr<juce::AudioProcessorEditor> makeEditorWithOtherPanel(PluginFilter& filter,
                                                                     std::unique_ptr<juce::Component> panel)
{
    return std::make_unique<EditorWithOtherPanel<Editor>>(filter, std::move(panel));
}

// Everything the parameterised tests need from one plug-in, held as function and table pointers so
// the test bodies never name either plug-in's types.
struct Product
{
    const char* name;
    std::unique_ptr<PluginFilter> (*createFilter)();
    juce::Component* (*findPanel)(juce::Component& editor);
    bool (*isOwnEditor)(juce::AudioProcessorEditor&);
    std::unique_ptr<juce::AudioProcessorEditor> (*createEditorWithOtherPanel)(PluginFilter&,
                                                                              std::unique_ptr<juce::Component>);
    const std::vector<Control>* controls;
    std::vector<juce::Rectangle<int>> meterBoxes; // in the panel's child order
};

// Test names show the plug-in, not the bytes of the row.
[[maybe_unused]] void PrintTo(const Product& product, std::ostream* stream) { *stream << product.name; }

// One meter box, since the equaliser panel has a single needle meter.
const Product equaliser{"equaliser",
                        vesk2::createFilter,
                        panelOfType<vesk2::MainControls>,
                        isA<vesk2::PluginEditor>,
                        makeEditorWithOtherPanel<vesk2::PluginEditor>,
                        &equaliserControls,
                        {{732, 71, 88, 39}}};

// Level, gain reduction, and the threshold marker over the level needle.
const Product compressor{"compressor",
                         vesk3::createFilter,
                         panelOfType<vesk3::MainControls>,
                         isA<vesk3::PluginEditor>,
                         makeEditorWithOtherPanel<vesk3::PluginEditor>,
                         &compressorControls,
                         {{402, 76, 88, 39}, {610, 122, 88, 39}, {402, 76, 88, 39}}};

/** A plug-in's real filter and its editor, the consent answered so that no dialog covers the panel. */
struct OpenEditor
{
    // The filter member is already built by its default initialiser when this body runs; consent
    // is answered before createEditorIfNeeded so the editor starts with it in place, and the panel
    // is looked up only once the editor exists.
    explicit OpenEditor(const Product& productToOpen) : product(productToOpen)
    {
        filter->getPluginState().getAnalytics().setConsent(vendrosil::analytics::Model::Consent::refused);
        editor.reset(filter->createEditorIfNeeded());
        panel = product.findPanel(*editor);
    }

    // Resets the editor before the filter it was created from, so the editor never outlives its
    // processor.
    ~OpenEditor()
    {
        editor.reset();
        filter.reset();
    }

    // Searches the panel for a control by title; a missing panel or title throws, which gtest
    // reports as a failure naming the title rather than dereferencing null.
    juce::Component& control(const char* title)
    {
        auto* component = panel != nullptr ? findByTitle(*panel, title) : nullptr;
        if (component == nullptr)
            throw std::runtime_error(std::string{"no control titled "} + title);
        return *component;
    }

    juce::RangedAudioParameter& parameter(const char* id) { return *filter->getParameterStates().getParameter(id); }

    // The tests treat this call as the moment a processor exists: before it the needles stay at
    // rest whatever the parameters do.
    void activate()
    {
        filter->setRateAndBufferSizeDetails(44100.0, 512);
        filter->prepareToPlay(44100.0, 512);
    }

    // Must stay declared before filter: members are initialised in declaration order, and filter's
    // initialiser calls product.createFilter.
    const Product& product;
    std::unique_ptr<PluginFilter> filter = product.createFilter();
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    // Null when the editor holds no panel of the product's own type, so every test that uses it
    // asserts on it first.
    juce::Component* panel = nullptr;
};

/** Metering is for an editor on screen, as in a host's window: tests that watch the needles put it there. */
void showOnScreen(juce::Component& editor)
{
    editor.addToDesktop(0);
    editor.setVisible(true);
}

// Each parameter of the suite gets its own fixture, which opens that plug-in's editor before the
// test body runs.
struct PluginPanel : ::testing::TestWithParam<Product>, OpenEditor
{
    PluginPanel() : OpenEditor(GetParam()) {}
};

struct EqualiserPanel : ::testing::Test, OpenEditor
{
    EqualiserPanel() : OpenEditor(equaliser) {}
};

struct CompressorPanel : ::testing::Test, OpenEditor
{
    CompressorPanel() : OpenEditor(compressor) {}
};

// Values in getParameters order, so index i matches filter.getParameters()[i] when the values are
// compared after a control moves.
std::vector<float> parameterValues(PluginFilter& filter)
{
    std::vector<float> values;
    for (auto* parameter : filter.getParameters())
        values.push_back(parameter->getValue());
    return values;
}
} // namespace

// 15 + 888 + 15 = 918 wide and 40 + 284 + 15 = 339 high: the panel sits 15 px in from the sides
// and bottom with 40 px above it.
TEST_P(PluginPanel, HasTheEditorAndPanelSizes)
{
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(editor->getWidth(), 918);
    EXPECT_EQ(editor->getHeight(), 339);
    EXPECT_EQ(panel->getBounds(), juce::Rectangle<int>(15, 40, 888, 284));
    EXPECT_TRUE(product.isOwnEditor(*editor));
}

// Each control must also lie wholly inside the panel's local bounds; meters are compared by index,
// so meterBoxes must follow the panel's child order.
TEST_P(PluginPanel, PlacesEveryControlWithItsArcAndEveryMeterInsideThePanel)
{
    ASSERT_NE(panel, nullptr);
    for (const auto& row : *product.controls)
    {
        SCOPED_TRACE(row.title);
        auto& c = control(row.title);
        EXPECT_EQ(c.getBounds(), row.bounds);
        EXPECT_TRUE(panel->getLocalBounds().contains(c.getBounds()));
        if (!row.arc)
            continue;

        // Any row with an arc must be a juce::Slider; ASSERT ends the test here otherwise, as
        // there would be no rotary parameters to read.
        auto* knob = dynamic_cast<juce::Slider*>(&c);
        ASSERT_NE(knob, nullptr);
        const auto arc = knob->getRotaryParameters();
        // Arcs are kept in JUCE's non-negative form: one turn added to negative starts.
        EXPECT_NEAR(juce::radiansToDegrees(arc.startAngleRadians) - 360.0f, row.arc->startDegrees, 0.01f);
        // The end is shifted by the same turn even though it is positive: a -150 to 150 arc is
        // stored as 210 to 510, and 510 - 360 gives the table's 150.
        EXPECT_NEAR(juce::radiansToDegrees(arc.endAngleRadians) - 360.0f, row.arc->endDegrees, 0.01f);
        EXPECT_TRUE(arc.stopAtEnd);
    }

    // The compressor's three boxes include the threshold marker, placed on the level meter's box.
    const auto m = meters(*panel);
    ASSERT_EQ(m.size(), product.meterBoxes.size());
    for (size_t i = 0; i < m.size(); ++i)
        EXPECT_EQ(m[i]->getBounds(), product.meterBoxes[i]) << "meter " << i;
}

// A button row must be a ToggleButton but not a ToggleSwitch, since a ToggleSwitch also converts
// to ToggleButton; knob rows must be the suite's Slider, not only a juce::Slider.
TEST_P(PluginPanel, EveryControlIsOfItsKind)
{
    ASSERT_NE(panel, nullptr);
    for (const auto& row : *product.controls)
    {
        SCOPED_TRACE(row.title);
        auto& c = control(row.title);
        switch (row.kind)
        {
        case Kind::knob:
            EXPECT_NE(dynamic_cast<veskPluginSuite::Slider*>(&c), nullptr);
            break;
        case Kind::button:
            EXPECT_NE(dynamic_cast<veskPluginSuite::ToggleButton*>(&c), nullptr);
            EXPECT_EQ(dynamic_cast<veskPluginSuite::ToggleSwitch*>(&c), nullptr);
            break;
        case Kind::toggleSwitch:
            EXPECT_NE(dynamic_cast<veskPluginSuite::ToggleSwitch*>(&c), nullptr);
            break;
        }
    }
}

// Knobs are checked both ways: the parameter set to 0.25 must reach the knob once the message loop
// runs, and the knob set to 0.75 of its travel with a synchronous notification must reach the
// parameter at once. Buttons are first flipped away from their current state so each step is a
// real change.
TEST_P(PluginPanel, EveryControlFollowsItsParameterAndMovesIt)
{
    ASSERT_NE(panel, nullptr);
    for (const auto& row : *product.controls)
    {
        SCOPED_TRACE(row.title);
        auto& c = control(row.title);
        auto& p = parameter(row.parameterId);
        std::vector<float> before;

        if (auto* knob = dynamic_cast<juce::Slider*>(&c))
        {
            p.setValueNotifyingHost(0.25f);
            // The parameter's change reaches the control through the message loop, so the knob is
            // read only after it runs.
            runMessageLoop(20);
            EXPECT_NEAR(knob->valueToProportionOfLength(knob->getValue()), 0.25, 0.01);
            // Taken after the parameter was moved on purpose and before the control moves, so the
            // later comparison sees only what the control itself changed.
            before = parameterValues(*filter);
            knob->setValue(knob->proportionOfLengthToValue(0.75), juce::sendNotificationSync);
            EXPECT_NEAR(p.getValue(), 0.75f, 0.01f);
        }
        else if (auto* button = dynamic_cast<juce::Button*>(&c))
        {
            const auto wasOn = p.getValue() >= 0.5f;
            p.setValueNotifyingHost(wasOn ? 0.0f : 1.0f);
            runMessageLoop(20);
            EXPECT_EQ(button->getToggleState(), !wasOn);
            before = parameterValues(*filter);
            // JUCE delivers triggerClick through its message queue, so the loop must run before
            // the parameter is read.
            button->triggerClick();
            runMessageLoop(20);
            // The click must bring back the original state, the opposite of the one just set from
            // the parameter.
            EXPECT_EQ(p.getValue() >= 0.5f, wasOn);
        }
        else
        {
            ADD_FAILURE() << "neither knob nor button";
            continue;
        }

        // Only this control's parameter moved.
        const auto& all = filter->getParameters();
        for (int i = 0; i < all.size(); ++i)
        {
            if (all[i] == &p)
                continue;
            EXPECT_EQ(all[i]->getValue(), before[static_cast<size_t>(i)]) << all[i]->getName(32);
        }
    }
}

TEST_P(PluginPanel, TabVisitsTheControlsInTheTablesOrder)
{
    ASSERT_NE(panel, nullptr);
    const auto& rows = *product.controls;
    auto traverser = editor->createKeyboardFocusTraverser();
    std::vector<juce::String> order;
    // The header's preferences button comes before the panel; the panel's own order starts here.
    auto* current = findByTitle(*panel, rows.front().title);
    // Bounded by the table's length so a traverser that wraps round or leaves the panel yields at
    // most as many titles as expected; a null next component stops it early.
    for (size_t i = 0; current != nullptr && i < rows.size(); ++i)
    {
        order.push_back(current->getTitle());
        current = traverser->getNextComponent(current);
    }
    std::vector<juce::String> expected;
    for (const auto& row : rows)
        expected.push_back(row.title);
    EXPECT_EQ(order, expected);
}

// Sound is played and the original editor destroyed, then editors are built whose main controls
// are null and a bare Component. Each is shown and the loop run for 100 ticks, so metering updates
// happen with no panel of the product's type; the editor must still find none and must keep the
// bare component as its child.
TEST_P(PluginPanel, MeteringLeavesAnotherPanelOrNoneAlone)
{
    activate();
    playSine(*filter, 1.0f, 0.2);
    editor.reset();

    for (const bool withPanel : {false, true})
    {
        SCOPED_TRACE(withPanel);
        // Moved into the editor below, so its raw address is kept first for the parent check.
        auto other = withPanel ? std::make_unique<juce::Component>() : nullptr;
        auto* otherPanel = other.get();
        const auto withOther = product.createEditorWithOtherPanel(*filter, std::move(other));
        showOnScreen(*withOther);
        runMessageLoop(100);
        EXPECT_EQ(product.findPanel(*withOther), nullptr);
        if (otherPanel != nullptr)
        {
            EXPECT_TRUE(otherPanel->getParentComponent() == withOther.get());
        }
    }
}

// Under a dialog the panel is disabled so that it takes no keys; it must still look the same
// under the dimming, not greyed out as JUCE's own widgets would be.
TEST_P(PluginPanel, LooksTheSameWhileDisabledUnderADialog)
{
    ASSERT_NE(panel, nullptr);
    const auto snapshot = [this] {
        // Includes children at scale 1 and converts to ARGB so both snapshots compare pixel by
        // pixel in one format.
        return panel->createComponentSnapshot(panel->getLocalBounds(), true, 1.0f).convertedToFormat(juce::Image::ARGB);
    };
    panel->setEnabled(true);
    const auto enabled = snapshot();
    panel->setEnabled(false);
    const auto disabled = snapshot();

    int differing = 0;
    for (int y = 0; y < enabled.getHeight(); ++y)
        for (int x = 0; x < enabled.getWidth(); ++x)
            differing += enabled.getPixelAt(x, y) != disabled.getPixelAt(x, y) ? 1 : 0;
    // A single differing pixel fails; there is no tolerance.
    EXPECT_EQ(differing, 0);
}

// Names the instances after Product::name, giving equaliser and compressor instead of indices.
INSTANTIATE_TEST_SUITE_P(BothPlugIns, PluginPanel, ::testing::Values(equaliser, compressor),
                         [](const auto& test) { return std::string{test.param.name}; });

// Worked: -6 dBFS is 54 dB above -60, so the needle sits at -30 + 54 = 24 degrees.
TEST_F(EqualiserPanel, NeedleStaysDownWithoutAProcessorAndFollowsTheOutputWithOne)
{
    ASSERT_NE(panel, nullptr);
    auto* meter = meters(*panel).front();
    showOnScreen(*editor);

    // No processor before the first activation: ticks leave the needle at rest.
    runMessageLoop(150);
    EXPECT_NEAR(needleDegrees(*meter), -30.0f, 0.01f);

    activate();
    // A sine peaking at -6 dBFS: the needle turns 1 degree per dB from -30 at -60 dB.
    playSine(*filter, 0.5f, 1.0);
    // The expectation repeats the wait's condition so that a failure reports the needle's actual
    // angle.
    runMessageLoopUntil([&] { return std::abs(needleDegrees(*meter) - 24.0f) <= 0.5f; });
    EXPECT_NEAR(needleDegrees(*meter), 24.0f, 0.5f);

    // After deactivation the needle keeps its last value.
    filter->releaseResources();
    runMessageLoop(150);
    EXPECT_NEAR(needleDegrees(*meter), 24.0f, 0.5f);
}

TEST_F(CompressorPanel, ThresholdMarkerIsRedOverTheLevelNeedleAndEveryNeedleStartsAtRest)
{
    ASSERT_NE(panel, nullptr);
    const auto m = meters(*panel);
    ASSERT_EQ(m.size(), 3u);
    // The marker shares the level meter's box and, as the later child, is drawn over it.
    EXPECT_EQ(m[2]->getBounds(), m[0]->getBounds());
    EXPECT_EQ(m[0]->findColour(0), juce::Colours::black);
    EXPECT_EQ(m[2]->findColour(0), juce::Colour(0xFFBF0B09));
    // At rest before any update: level and gain reduction at -30 degrees, the marker at -20, shown.
    EXPECT_NEAR(needleDegrees(*m[0]), -30.0f, 0.01f);
    EXPECT_NEAR(needleDegrees(*m[1]), -30.0f, 0.01f);
    EXPECT_NEAR(needleDegrees(*m[2]), -20.0f, 0.01f);
    EXPECT_TRUE(m[2]->isVisible());
}

// In this test threshold values of -50, -30 and -10 put the marker at -20, 0 and 20 degrees, one
// degree for every 2 dB.
TEST_F(CompressorPanel, ThresholdMarkerFollowsTheThresholdWhileTheInputIsMetered)
{
    ASSERT_NE(panel, nullptr);
    auto* marker = meters(*panel)[2];
    auto& threshold = parameter("threshold");
    auto& ioMetering = parameter("ioMetering");
    showOnScreen(*editor);

    // Without a processor nothing changes, whatever the parameters do.
    threshold.setValueNotifyingHost(threshold.convertTo0to1(-30.0f));
    ioMetering.setValueNotifyingHost(1.0f);
    runMessageLoop(150);
    EXPECT_TRUE(marker->isVisible());
    EXPECT_NEAR(needleDegrees(*marker), -20.0f, 0.01f);

    activate();
    // Once the processor exists, the update hides the marker because ioMetering was set to 1
    // above.
    runMessageLoopUntil([&] { return !marker->isVisible(); });
    EXPECT_FALSE(marker->isVisible()) << "hidden while the output is metered";
    EXPECT_NEAR(needleDegrees(*marker), 0.0f, 0.01f) << "given its value even while hidden";

    ioMetering.setValueNotifyingHost(0.0f);
    threshold.setValueNotifyingHost(threshold.convertTo0to1(-10.0f));
    runMessageLoopUntil([&] { return marker->isVisible() && std::abs(needleDegrees(*marker) - 20.0f) <= 0.01f; });
    EXPECT_TRUE(marker->isVisible());
    EXPECT_NEAR(needleDegrees(*marker), 20.0f, 0.01f);

    threshold.setValueNotifyingHost(threshold.convertTo0to1(-50.0f));
    runMessageLoopUntil([&] { return std::abs(needleDegrees(*marker) + 20.0f) <= 0.01f; });
    EXPECT_NEAR(needleDegrees(*marker), -20.0f, 0.01f);
}

// A ratio of normalised 1.0 is the top of its range; a full-scale sine for two seconds drives the
// level needle above 20 degrees and the reduction needle below 25.
TEST_F(CompressorPanel, NeedlesShowLevelAndGainReduction)
{
    ASSERT_NE(panel, nullptr);
    const auto m = meters(*panel);
    showOnScreen(*editor);
    activate();
    runMessageLoopUntil([&] { return std::abs(needleDegrees(*m[1]) - 30.0f) <= 0.5f; });
    // Silence: level at the bottom, no gain reduction at the right end.
    EXPECT_NEAR(needleDegrees(*m[0]), -30.0f, 0.5f);
    EXPECT_NEAR(needleDegrees(*m[1]), 30.0f, 0.5f);

    // A loud sine far over the threshold: the level needle rises, the reduction needle falls.
    parameter("ratio").setValueNotifyingHost(1.0f);
    playSine(*filter, 1.0f, 2.0);
    runMessageLoopUntil([&] { return needleDegrees(*m[0]) > 20.0f && needleDegrees(*m[1]) < 25.0f; });
    EXPECT_GT(needleDegrees(*m[0]), 20.0f);
    EXPECT_LT(needleDegrees(*m[1]), 25.0f);
}

// normalise gives the value as a proportion of the range: on -50 to -10, -30 is 20 dB up out of
// 40, so 0.5, and -20 is 30 out of 40, so 0.75.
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
