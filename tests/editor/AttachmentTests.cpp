/*
 * These tests cover how PluginFilter::attach binds editor controls to plugin parameters. They
 * check ranges and defaults, the sprite frame shown for host-set values from either thread, and
 * drag and keyboard gestures. They also check rebinding and teardown while updates are still
 * queued. HostView listens on a parameter to record what a host would see. Updates made on another
 * thread reach controls only after dispatchPendingMessages runs the message queue. Each test gets
 * fresh equaliser and compressor filters from the fixture.
 */
#include "compressor/CreatePluginFilter.h"
#include "editor/ExplicitFocusOrder.h"
#include "editor/Slider.h"
#include "editor/ToggleButton.h"
#include "editor/ToggleSwitch.h"
#include "equaliser/CreatePluginFilter.h"
#include "tests/editor/ControlTestSupport.h"

#include <VeskPluginSuiteBinaryData.h>
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

using vesk::testing::dispatchPendingMessages;
using vesk::testing::OnDesktop;
using vesk::testing::shownFrame;
using veskPluginSuite::PluginFilter;
using veskPluginSuite::Slider;
using veskPluginSuite::ToggleButton;
using veskPluginSuite::ToggleSwitch;

namespace
{
float degrees(float d) { return juce::degreesToRadians(d); }

// Throws instead of returning null, so a misspelt id stops the test with its name.
juce::RangedAudioParameter& parameter(PluginFilter& filter, const juce::String& id)
{
    auto* found = filter.getParameterStates().getParameter(id);
    if (found == nullptr)
        throw std::runtime_error{("no parameter " + id).toStdString()};
    return *found;
}

/** What a host sees of one parameter: its values and gestures. */
struct HostView : juce::AudioProcessorParameter::Listener
{
    // Registers on construction and unregisters on destruction, so a HostView must not outlive the
    // parameter it watches.
    explicit HostView(juce::RangedAudioParameter& p) : watched(p) { watched.addListener(this); }
    ~HostView() override { watched.removeListener(this); }

    // Stores plain values (for example, dB) rather than the normalised value the callback
    // receives.
    void parameterValueChanged(int, float newValue) override { values.push_back(watched.convertFrom0to1(newValue)); }
    void parameterGestureChanged(int, bool starting) override { gestures.push_back(starting ? "begin" : "end"); }

    juce::RangedAudioParameter& watched;
    std::vector<float> values;
    std::vector<std::string> gestures;
};

// Sets a parameter as a host's automation does, from a thread of its own.
void automateFromAnotherThread(juce::RangedAudioParameter& p, float normalised)
{
    // The thread is joined before returning, so the parameter already holds the value. Controls
    // learn of it only through messages that the tests then dispatch.
    std::thread audio{[&p, normalised] { p.setValueNotifyingHost(normalised); }};
    audio.join();
}

struct AttachmentTest : ::testing::Test
{
    std::unique_ptr<PluginFilter> equaliser = vesk2::createFilter();
    std::unique_ptr<PluginFilter> compressor = vesk3::createFilter();
};

TEST_F(AttachmentTest, AKnobTakesItsParametersRangeValueAndDefault)
{
    Slider knob;
    compressor->attach(knob, "threshold");
    EXPECT_EQ(knob.getMinimum(), -50.0);
    EXPECT_EQ(knob.getMaximum(), -10.0);
    EXPECT_DOUBLE_EQ(knob.getInterval(), 0.5);
    // The knob takes the parameter's current value and its default of -10 as the double-click
    // value.
    EXPECT_EQ(knob.getValue(), -10.0);
    EXPECT_TRUE(knob.isDoubleClickReturnEnabled());
    EXPECT_EQ(knob.getDoubleClickReturnValue(), -10.0);
}

TEST_F(AttachmentTest, AKnobShowsTheFrameForTheValueAHostSets)
{
    struct Case
    {
        const char* id;
        float startDegrees, endDegrees;
        float normalised;
        int frame;
        bool fromAudioThread;
    };
    // Key-point tapers: the frame follows the parameter's own proportion, not its value.
    const Case cases[] = {
        {"lowShelfGain", -150.0f, 150.0f, 0.0f, 0, false},   {"lowShelfGain", -150.0f, 150.0f, 0.25f, 15, false},
        {"lowShelfGain", -150.0f, 150.0f, 0.5f, 30, true},   {"lowShelfGain", -150.0f, 150.0f, 0.75f, 45, false},
        {"lowShelfGain", -150.0f, 150.0f, 1.0f, 60, true},   {"lowMidFreq", -150.0f, 150.0f, 0.402174f, 24, false},
        {"hiPassFreq", -70.0f, 60.0f, 0.0f, 16, false},      {"hiPassFreq", -70.0f, 60.0f, 1.0f, 42, true},
        {"hiPassFreq", -70.0f, 60.0f, 0.543478f, 30, false},
    };
    for (const auto& c : cases)
    {
        Slider knob;
        // Medium bounds make the knob draw from the medium sprite strip, which shownFrame is
        // compared against.
        knob.setBounds(Slider::Sizes::medium);
        knob.setAngleRange(utils::Angle<float>{degrees(c.startDegrees)}, utils::Angle<float>{degrees(c.endDegrees)});
        equaliser->attach(knob, c.id);

        auto& p = parameter(*equaliser, c.id);
        if (c.fromAudioThread)
        {
            automateFromAnotherThread(p, c.normalised);
            dispatchPendingMessages();
        }
        else
        {
            p.setValueNotifyingHost(c.normalised);
        }
        EXPECT_EQ(shownFrame(knob, Slider::mediumSprites()), c.frame) << c.id << " at " << c.normalised;
    }
}

TEST_F(AttachmentTest, AVerticalDragMovesTheParameterWithinOneGesture)
{
    juce::Component panel;
    panel.setSize(200, 300);
    Slider knob;
    knob.setBounds(Slider::Sizes::large.withPosition(70, 120));
    panel.addAndMakeVisible(knob);
    compressor->attach(knob, "attack");
    auto& attack = parameter(*compressor, "attack");
    const float startValue = attack.convertFrom0to1(attack.getValue());

    OnDesktop window{panel};
    HostView host{attack};
    const auto mouse = [&](float y, bool down) { window.mouse({95.0f, y}, down); };
    mouse(145.0f, false);
    mouse(145.0f, true);
    // Each step is a separate mouse event with the button held, so the drag is delivered in many
    // small moves.
    for (float y = 140.0f; y >= 95.0f; y -= 5.0f) // up 50 px
        mouse(y, true);
    const float highest = attack.convertFrom0to1(attack.getValue());
    for (float y = 100.0f; y <= 195.0f; y += 5.0f) // then down 100 px
        mouse(y, true);
    mouse(195.0f, false);
    const float lowest = attack.convertFrom0to1(attack.getValue());

    EXPECT_EQ(host.gestures, (std::vector<std::string>{"begin", "end"}));
    // JUCE's default: 250 px of drag for the whole travel.
    EXPECT_NEAR(highest, startValue + 0.2f, 0.011f);
    EXPECT_NEAR(lowest, startValue - 0.2f, 0.011f);
    ASSERT_FALSE(host.values.empty());
    // More than ten host updates show the value followed the mouse, rather than jumping only on
    // release.
    EXPECT_GT(host.values.size(), 10u) << "the parameter moves along with the drag";
    EXPECT_EQ(host.values.back(), lowest);
}

// Closing the editor in the middle of a drag: the host must not be left holding the parameter.
TEST_F(AttachmentTest, AKnobDestroyedDuringADragEndsItsGesture)
{
    juce::Component panel;
    panel.setSize(200, 300);
    auto knob = std::make_unique<Slider>();
    knob->setBounds(Slider::Sizes::large.withPosition(70, 120));
    panel.addAndMakeVisible(*knob);
    compressor->attach(*knob, "attack");
    auto& attack = parameter(*compressor, "attack");

    OnDesktop window{panel};
    HostView host{attack};
    const auto mouse = [&](float y, bool down) { window.mouse({95.0f, y}, down); };
    mouse(145.0f, false);
    mouse(145.0f, true);
    mouse(130.0f, true);
    ASSERT_EQ(host.gestures, (std::vector<std::string>{"begin"}));

    // Destroying the knob mid-drag must end the open gesture at once, before any mouse-up arrives.
    knob.reset();
    EXPECT_EQ(host.gestures, (std::vector<std::string>{"begin", "end"}));

    // The release that follows reaches no knob and no parameter.
    mouse(120.0f, false);
    EXPECT_EQ(host.gestures, (std::vector<std::string>{"begin", "end"}));
}

// A knob on attack and a switch on autoRelease, with an explicit focus order from the knob to the
// switch that Tab follows.
struct KeyboardPanel : juce::Component
{
    KeyboardPanel(PluginFilter& filter)
    {
        setSize(200, 100);
        knob.setBounds(Slider::Sizes::medium.withPosition(10, 10));
        lever.setBounds(100, 10, 40, 31);
        addAndMakeVisible(knob);
        addAndMakeVisible(lever);
        filter.attach(knob, "attack");
        filter.attach(lever, "autoRelease");
        vendrosil::ExplicitFocusOrder::startingWith(knob).then(lever);
    }

    Slider knob;
    ToggleSwitch lever;
};

TEST_F(AttachmentTest, KeysStepAKnobAndResetItToItsDefault)
{
    KeyboardPanel panel{*compressor};
    OnDesktop window{panel};
    panel.knob.grabKeyboardFocus();
    ASSERT_TRUE(panel.knob.hasKeyboardFocus(false));
    auto& attack = parameter(*compressor, "attack");

    const auto key = [](int code, int modifiers = 0) { return juce::KeyPress{code, juce::ModifierKeys{modifiers}, 0}; };
    struct Case
    {
        juce::KeyPress key;
        float expected;
    };
    // attack starts at its default of 0.5. Up and right add 0.01, down and left subtract 0.01, and
    // Backspace or Delete return it to 0.5.
    const Case cases[] = {
        {key(juce::KeyPress::upKey), 0.51f},
        {key(juce::KeyPress::rightKey), 0.52f},
        {key(juce::KeyPress::downKey), 0.51f},
        {key(juce::KeyPress::rightKey), 0.52f},
        {key(juce::KeyPress::backspaceKey), 0.5f},
        {key(juce::KeyPress::leftKey), 0.49f},
        {key(juce::KeyPress::leftKey), 0.48f},
        {key(juce::KeyPress::deleteKey), 0.5f},
        {key(juce::KeyPress::upKey), 0.51f},
        // Keys the knob does not map, and mapped keys held with a modifier, change nothing.
        {key(juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier), 0.51f},
        {key(juce::KeyPress::downKey, juce::ModifierKeys::ctrlModifier), 0.51f},
        {key(juce::KeyPress::rightKey, juce::ModifierKeys::altModifier), 0.51f},
        {key(juce::KeyPress::backspaceKey, juce::ModifierKeys::shiftModifier), 0.51f},
        {key(juce::KeyPress::pageUpKey), 0.51f},
        {key(juce::KeyPress::pageDownKey), 0.51f},
        {key(juce::KeyPress::homeKey), 0.51f},
        {key(juce::KeyPress::returnKey), 0.51f},
        {key(juce::KeyPress::spaceKey), 0.51f},
    };
    for (const auto& c : cases)
    {
        window.press(c.key);
        dispatchPendingMessages();
        // Both the parameter and the knob are checked, so a key that moved only one of them fails.
        EXPECT_NEAR(attack.convertFrom0to1(attack.getValue()), c.expected, 1.0e-5f) << c.key.getTextDescription();
        EXPECT_NEAR(panel.knob.getValue(), c.expected, 1.0e-5f) << c.key.getTextDescription();
    }
}

TEST_F(AttachmentTest, TabReachesASwitchAndReturnOrSpaceToggleItOncePerPress)
{
    KeyboardPanel panel{*compressor};
    OnDesktop window{panel};
    panel.knob.grabKeyboardFocus();
    window.press(juce::KeyPress{juce::KeyPress::tabKey});
    ASSERT_TRUE(panel.lever.hasKeyboardFocus(false)) << "Tab follows the panel's focus order";
    auto& autoRelease = parameter(*compressor, "autoRelease");
    HostView host{autoRelease};
    // The switch must reflect the parameter's default, which is on, before any key is pressed.
    ASSERT_TRUE(panel.lever.getToggleState()) << "the parameter's default is on";

    struct Case
    {
        juce::KeyPress key;
        bool on;
    };
    // Return and Space toggle the switch whether or not a character accompanies the key code.
    // Shift+Space, Ctrl+Space and Up change nothing, so the state goes off, on, off, stays off
    // three times, then on.
    const Case cases[] = {
        {juce::KeyPress{juce::KeyPress::returnKey, {}, '\r'}, false},
        {juce::KeyPress{juce::KeyPress::spaceKey, {}, ' '}, true},
        {juce::KeyPress{juce::KeyPress::spaceKey}, false},
        {juce::KeyPress{juce::KeyPress::spaceKey, juce::ModifierKeys::shiftModifier, ' '}, false},
        {juce::KeyPress{juce::KeyPress::spaceKey, juce::ModifierKeys::ctrlModifier, 0}, false},
        {juce::KeyPress{juce::KeyPress::upKey}, false},
        {juce::KeyPress{juce::KeyPress::returnKey}, true},
    };
    for (const auto& c : cases)
    {
        window.press(c.key);
        dispatchPendingMessages();
        EXPECT_EQ(panel.lever.getToggleState(), c.on) << c.key.getTextDescription();
        EXPECT_EQ(autoRelease.getValue() >= 0.5f, c.on) << c.key.getTextDescription();
    }
    // The four toggles each reach the host as their own begin/end pair; the ignored keys open no
    // gesture.
    EXPECT_EQ(host.gestures,
              (std::vector<std::string>{"begin", "end", "begin", "end", "begin", "end", "begin", "end"}));
}

TEST_F(AttachmentTest, ASwitchFollowsTheHostAndShowsItsState)
{
    ToggleSwitch lever;
    lever.setBounds(0, 0, 40, 31);
    compressor->attach(lever, "ioMetering");
    auto& ioMetering = parameter(*compressor, "ioMetering");
    const auto picture = juce::ImageFileFormat::loadFrom(veskPluginSuite::binaryData::toggleswitchsprites_png,
                                                         veskPluginSuite::binaryData::toggleswitchsprites_pngSize);
    // The switch strip is one column of two frames: frame 0 is off and frame 1 is on.
    const vendrosil::SpriteSheet sheet{picture, 1, 2};
    EXPECT_EQ(shownFrame(lever, sheet), 0);

    ioMetering.setValueNotifyingHost(1.0f);
    EXPECT_TRUE(lever.getToggleState());
    EXPECT_EQ(shownFrame(lever, sheet), 1);

    // A host change from another thread shows only after the queued message is dispatched.
    automateFromAnotherThread(ioMetering, 0.0f);
    dispatchPendingMessages();
    EXPECT_FALSE(lever.getToggleState());
    EXPECT_EQ(shownFrame(lever, sheet), 0);

    // A click reaches the host as one gesture.
    HostView host{ioMetering};
    trigger(lever);
    dispatchPendingMessages();
    EXPECT_EQ(ioMetering.getValue(), 1.0f);
    EXPECT_EQ(host.gestures, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(AttachmentTest, AttachingAgainLeavesOnlyTheNewerBinding)
{
    auto& threshold = parameter(*compressor, "threshold");
    auto& blend = parameter(*compressor, "blend");
    auto& autoRelease = parameter(*compressor, "autoRelease");
    auto& ioMetering = parameter(*compressor, "ioMetering");
    threshold.setValueNotifyingHost(threshold.convertTo0to1(-30.0f));
    blend.setValueNotifyingHost(blend.convertTo0to1(40.0f));

    Slider knob;
    compressor->attach(knob, "threshold");
    // Attaching the same id twice keeps the value. The knob still shows -30, which was set on the
    // parameter earlier.
    compressor->attach(knob, "threshold");
    EXPECT_EQ(knob.getValue(), -30.0);
    compressor->attach(knob, "blend");

    // Changing bindings writes nothing into the parameter left behind.
    EXPECT_FLOAT_EQ(threshold.convertFrom0to1(threshold.getValue()), -30.0f);
    EXPECT_EQ(knob.getValue(), 40.0);
    threshold.setValueNotifyingHost(threshold.convertTo0to1(-20.0f));
    // After rebinding, a change to threshold must leave the knob at blend's 40.
    EXPECT_EQ(knob.getValue(), 40.0) << "the old binding still moves the knob";
    blend.setValueNotifyingHost(blend.convertTo0to1(70.0f));
    EXPECT_EQ(knob.getValue(), 70.0);
    // One interval step on the knob moves blend from 70 to 71 and leaves threshold at its last
    // host value of -20.
    increment(knob);
    dispatchPendingMessages();
    EXPECT_FLOAT_EQ(blend.convertFrom0to1(blend.getValue()), 71.0f);
    EXPECT_FLOAT_EQ(threshold.convertFrom0to1(threshold.getValue()), -20.0f);

    ToggleButton button;
    // The button is rebound from autoRelease (on) to ioMetering (off). It must then show off and
    // ignore later autoRelease changes.
    compressor->attach(button, "autoRelease"); // on
    compressor->attach(button, "ioMetering");  // off
    EXPECT_TRUE(autoRelease.getValue() >= 0.5f);
    EXPECT_FALSE(button.getToggleState());
    autoRelease.setValueNotifyingHost(0.0f);
    autoRelease.setValueNotifyingHost(1.0f);
    EXPECT_FALSE(button.getToggleState());
    trigger(button);
    dispatchPendingMessages();
    EXPECT_EQ(ioMetering.getValue(), 1.0f);
    EXPECT_EQ(autoRelease.getValue(), 1.0f);
}

TEST_F(AttachmentTest, APanelDestroyedBeforeItsFilterLeavesNothingListening)
{
    struct Panel : juce::Component
    {
        explicit Panel(PluginFilter& filter)
        {
            for (const auto* id : {"inputGain", "threshold", "ratio", "attack", "release", "makeUpGain", "blend"})
            {
                auto& knob = *knobs.add(std::make_unique<Slider>());
                knob.setBounds(Slider::Sizes::small);
                addAndMakeVisible(knob);
                filter.attach(knob, id);
            }
            filter.attach(autoRelease, "autoRelease");
            filter.attach(ioMetering, "ioMetering");
            addAndMakeVisible(autoRelease);
            addAndMakeVisible(ioMetering);
        }
        juce::OwnedArray<Slider> knobs;
        ToggleButton autoRelease;
        ToggleSwitch ioMetering;
    };

    auto panel = std::make_unique<Panel>(*compressor);
    auto& ratio = parameter(*compressor, "ratio");
    ratio.setValueNotifyingHost(0.6f);
    // knobs[2] is bound to ratio by the order of the id list. A normalised 0.6 on ratio shows as
    // 5.0.
    EXPECT_FLOAT_EQ(static_cast<float>(panel->knobs[2]->getValue()), 5.0f);

    // Updates still on their way from the audio thread when the editor closes.
    for (auto* p : compressor->getParameters())
        automateFromAnotherThread(*dynamic_cast<juce::RangedAudioParameter*>(p), 0.3f);
    panel.reset();
    dispatchPendingMessages();

    // Later host changes, from both threads, reach no control.
    for (auto* p : compressor->getParameters())
    {
        // Host changes after the panel is gone, from both threads, must reach nothing. ratio ends
        // at 0.1, so the parameters themselves still take values.
        p->setValueNotifyingHost(0.9f);
        automateFromAnotherThread(*dynamic_cast<juce::RangedAudioParameter*>(p), 0.1f);
    }
    dispatchPendingMessages();
    EXPECT_FLOAT_EQ(ratio.getValue(), 0.1f);
}

} // namespace
