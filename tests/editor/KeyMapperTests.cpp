/*
 * Tests the key layer of the editor. The std::hash of juce::KeyPress must agree with KeyPress's
 * ==. A KeyMapper uses a mapped key only for its own component, acts only while that component is
 * enabled, and survives actions that remap keys or delete their control. ButtonKeyMapper and
 * SliderKeyMapper are driven through small counting controls; button clicks arrive only once
 * pending messages are dispatched. ExplicitFocusOrder must number components from 1 and so decide
 * Tab traversal.
 */
#include "editor/ExplicitFocusOrder.h"
#include "editor/KeyMapper.h"
#include "tests/editor/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using vesk::testing::dispatchPendingMessages;
using vesk::testing::OnDesktop;

namespace
{
// Adds nothing to KeyMapper, so each test sets every mapping it uses itself.
class PlainMapper : public vendrosil::KeyMapper
{
public:
    explicit PlainMapper(juce::Component& c) : KeyMapper(c) {}
};

const juce::KeyPress returnKey{juce::KeyPress::returnKey};
const juce::KeyPress spaceKey{juce::KeyPress::spaceKey};

TEST(KeyPressHash, KeyPressesThatCompareEqualHashAlike)
{
    const std::hash<juce::KeyPress> hash;
    // A key from the keyboard carries its character; a mapping is made without one.
    EXPECT_EQ(hash(juce::KeyPress{juce::KeyPress::spaceKey, {}, ' '}), hash(spaceKey));
    EXPECT_EQ(juce::KeyPress(juce::KeyPress::spaceKey, {}, ' '), spaceKey);
    // Letters differing only in case must hash alike too.
    EXPECT_EQ(hash(juce::KeyPress{'a'}), hash(juce::KeyPress{'A'}));

    const juce::KeyPress shiftReturn{juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier, 0};
    // Modifiers, unlike the text character, do tell keys apart.
    EXPECT_NE(hash(shiftReturn), hash(returnKey));
}

TEST(KeyMapper, RunsTheMappedActionForItsOwnComponentOnly)
{
    juce::Component served, other;
    PlainMapper mapper{served};
    int calls = 0;
    mapper.setMapping(returnKey, [&calls] { ++calls; });

    // A press meant for another component is left unused, so it passes on and the action does not
    // run.
    EXPECT_FALSE(mapper.keyPressed(returnKey, &other));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(mapper.keyPressed(returnKey, &served));
    EXPECT_EQ(calls, 1);
    // The character a keyboard adds does not hide the mapping.
    EXPECT_TRUE(mapper.keyPressed(juce::KeyPress{juce::KeyPress::returnKey, {}, '\r'}, &served));
    EXPECT_EQ(calls, 2);

    // An unmapped key and a shifted Return both return false, so JUCE's own handling still gets
    // them.
    EXPECT_FALSE(mapper.keyPressed(spaceKey, &served));
    EXPECT_FALSE(
        mapper.keyPressed(juce::KeyPress{juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier, 0}, &served));
    EXPECT_EQ(calls, 2);
}

TEST(KeyMapper, MappingAKeyAgainReplacesAndReleasesTheOldAction)
{
    juce::Component served;
    PlainMapper mapper{served};
    auto firstToken = std::make_shared<int>(1);
    std::vector<int> calls;

    mapper.setMapping(returnKey, [firstToken, &calls] { calls.push_back(*firstToken); });
    // This key compares equal to returnKey, so it replaces the first entry rather than adding a
    // second one.
    mapper.setMapping(juce::KeyPress{juce::KeyPress::returnKey, {}, '\r'}, [&calls] { calls.push_back(2); });

    // A use count of 1 means the lambda holding the other copy of firstToken was destroyed when it
    // was replaced.
    EXPECT_EQ(firstToken.use_count(), 1) << "the first action is still held";
    EXPECT_TRUE(mapper.keyPressed(returnKey, &served));
    EXPECT_EQ(calls, std::vector<int>{2});
}

TEST(KeyMapper, AnEmptyActionStillUsesTheKey)
{
    juce::Component served;
    PlainMapper mapper{served};
    // An empty action still marks the key as used, which swallows it.
    mapper.setMapping(spaceKey, {});
    EXPECT_TRUE(mapper.keyPressed(spaceKey, &served));
}

// A window that gets the focus back hands it to the control that had it, disabled or not.
TEST(KeyMapper, ADisabledComponentUsesUpItsKeysWithoutActing)
{
    juce::Component parent, served;
    parent.addAndMakeVisible(served);
    PlainMapper mapper{served};
    int calls = 0;
    mapper.setMapping(returnKey, [&calls] { ++calls; });

    // Disabling the parent also disables served as far as isEnabled() goes, so both cases must
    // behave alike.
    for (auto* disabled : {&served, &parent})
    {
        disabled->setEnabled(false);
        // Returning true keeps the key from JUCE, while the action stays unrun until the component
        // is enabled again.
        EXPECT_TRUE(mapper.keyPressed(returnKey, &served)) << "not passed on to JUCE's own handling";
        EXPECT_FALSE(mapper.keyPressed(spaceKey, &served)) << "unmapped keys still pass on";
        EXPECT_EQ(calls, 0);
        disabled->setEnabled(true);
    }
    EXPECT_TRUE(mapper.keyPressed(returnKey, &served));
    EXPECT_EQ(calls, 1);
}

TEST(KeyMapper, AnActionMayRemapItsKeyOrDeleteTheControlWhileItRuns)
{
    juce::Component served;
    PlainMapper mapper{served};
    int calls = 0;
    // The action replaces the very entry that holds it; the second increment runs after that, so
    // keyPressed must not run the action out of storage that setMapping has freed.
    mapper.setMapping(returnKey,
                      [&]
                      {
                          ++calls;
                          mapper.setMapping(returnKey, {});
                          ++calls; // still running after its own entry was replaced
                      });
    EXPECT_TRUE(mapper.keyPressed(returnKey, &served));
    EXPECT_EQ(calls, 2);

    // A control that deletes itself from its key, as a dialog's close button may.
    struct Control : juce::Component
    {
        PlainMapper keys{*this};
    };
    auto control = std::make_unique<Control>();
    auto* raw = control.get();
    // Resetting the pointer deletes the control and its mapper during keyPressed, which must still
    // return true without touching the mapper afterwards.
    control->keys.setMapping(returnKey, [&control] { control.reset(); });
    // raw is used because control is null once the action has run.
    EXPECT_TRUE(raw->keys.keyPressed(returnKey, raw));
    EXPECT_EQ(control, nullptr);
}

TEST(KeyMapper, RegistersWithItsComponentForItsLifetime)
{
    juce::Component panel;
    juce::Component control;
    control.setWantsKeyboardFocus(true);
    panel.setSize(100, 100);
    control.setBounds(0, 0, 10, 10);
    panel.addAndMakeVisible(control);
    // The panel sits in a real window so that focus and key presses go through JUCE's normal key
    // dispatch.
    OnDesktop window{panel};

    int calls = 0;
    {
        PlainMapper mapper{control};
        mapper.setMapping(returnKey, [&calls] { ++calls; });
        control.grabKeyboardFocus();
        // Without the focus the press would never reach the mapper, so the rest of the test would
        // mean nothing.
        ASSERT_TRUE(control.hasKeyboardFocus(false));
        EXPECT_TRUE(window.press(returnKey));
        EXPECT_EQ(calls, 1);
    }
    // Once the mapper is destroyed at the end of the block, the same press goes unused and the
    // count stays 1.
    EXPECT_FALSE(window.press(returnKey));
    EXPECT_EQ(calls, 1);
}

// A button whose clicks are counted; the mapper asks it for triggerClick(), which JUCE delivers
// through the message queue.
struct CountedButton : juce::ToggleButton
{
    CountedButton() { setWantsKeyboardFocus(true); }
    void clicked() override { ++clicks; }
    int clicks = 0;
    // Constructed after clicks, since members are built in declaration order and the mapper is
    // handed *this.
    vendrosil::ButtonKeyMapper<CountedButton> keys{*this};
};

TEST(ButtonKeyMapper, ReturnAndSpaceClickOncePerPressAndModifiedKeysDoNothing)
{
    CountedButton button;
    button.setSize(20, 20);

    struct Case
    {
        juce::KeyPress key;
        bool used;
        int clicks;
    };
    const Case cases[] = {
        {returnKey, true, 1},
        {juce::KeyPress{juce::KeyPress::spaceKey, {}, ' '}, true, 1},
        {juce::KeyPress{juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier, 0}, false, 0},
        {juce::KeyPress{juce::KeyPress::spaceKey, juce::ModifierKeys::ctrlModifier, 0}, false, 0},
        {juce::KeyPress{juce::KeyPress::spaceKey, juce::ModifierKeys::altModifier, 0}, false, 0},
        {juce::KeyPress{'a'}, false, 0},
    };
    for (const auto& c : cases)
    {
        // Reset for each case so that every row's expected count stands alone.
        button.clicks = 0;
        EXPECT_EQ(button.keys.keyPressed(c.key, &button), c.used) << c.key.getTextDescription();
        // triggerClick delivers through the message queue, so without this dispatch clicks would
        // still read 0.
        dispatchPendingMessages();
        EXPECT_EQ(button.clicks, c.clicks) << c.key.getTextDescription();
    }
}

// Counts the steps the mapper asks for through the knob type's free functions.
struct CountedKnob : juce::Slider
{
    // Range 0 to 10 with a double-click value of 4 and a start at 7, so returning to the default
    // can be seen as 9 going to 4.
    CountedKnob()
    {
        setRange(0.0, 10.0);
        setDoubleClickReturnValue(true, 4.0);
        setValue(7.0, juce::dontSendNotification);
    }
    int ups = 0, downs = 0;
    vendrosil::SliderKeyMapper<CountedKnob> keys{*this};
};
// These only count, so the knob's value never changes and the steps are read from ups and downs.
void increment(CountedKnob& knob) { ++knob.ups; }
void decrement(CountedKnob& knob) { ++knob.downs; }

TEST(SliderKeyMapper, ArrowsStepAndBackspaceOrDeleteReturnToTheDefault)
{
    CountedKnob knob;
    for (const int key : {juce::KeyPress::upKey, juce::KeyPress::rightKey})
        EXPECT_TRUE(knob.keys.keyPressed(juce::KeyPress{key}, &knob));
    for (const int key : {juce::KeyPress::downKey, juce::KeyPress::leftKey, juce::KeyPress::leftKey})
        EXPECT_TRUE(knob.keys.keyPressed(juce::KeyPress{key}, &knob));
    // Up and right each step up once, and down plus left twice step down three times.
    EXPECT_EQ(knob.ups, 2);
    EXPECT_EQ(knob.downs, 3);

    for (const int key : {juce::KeyPress::backspaceKey, juce::KeyPress::deleteKey})
    {
        // Moving the value to 9 first shows that each of the two keys, on its own, brings it back
        // to 4.
        knob.setValue(9.0, juce::dontSendNotification);
        EXPECT_TRUE(knob.keys.keyPressed(juce::KeyPress{key}, &knob));
        EXPECT_DOUBLE_EQ(knob.getValue(), 4.0);
    }

    // Modified arrows and deletes, Home, Page Up and Return all pass on, leaving the counts as
    // they were.
    for (const auto& passedOn :
         {juce::KeyPress{juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier, 0},
          juce::KeyPress{juce::KeyPress::deleteKey, juce::ModifierKeys::ctrlModifier, 0},
          juce::KeyPress{juce::KeyPress::homeKey}, juce::KeyPress{juce::KeyPress::pageUpKey}, returnKey})
        EXPECT_FALSE(knob.keys.keyPressed(passedOn, &knob)) << passedOn.getTextDescription();
    EXPECT_EQ(knob.ups, 2);
    EXPECT_EQ(knob.downs, 3);
}

TEST(ExplicitFocusOrder, NumbersComponentsInTheOrderTheyAreNamed)
{
    juce::Component a, b, c, d;
    vendrosil::ExplicitFocusOrder::startingWith(a).then(b).then(c).then(d);
    // Numbering starts at 1, because JUCE reads an explicit focus order of 0 as none set.
    EXPECT_EQ(a.getExplicitFocusOrder(), 1);
    EXPECT_EQ(b.getExplicitFocusOrder(), 2);
    EXPECT_EQ(c.getExplicitFocusOrder(), 3);
    EXPECT_EQ(d.getExplicitFocusOrder(), 4);
}

TEST(ExplicitFocusOrder, TabMovesThroughAPanelInThatOrder)
{
    // Children added and placed in an order unlike the Tab order, so neither decides it.
    juce::Component panel;
    juce::Component first, second, third;
    panel.setSize(300, 100);
    third.setBounds(0, 0, 50, 50);
    first.setBounds(100, 0, 50, 50);
    second.setBounds(200, 0, 50, 50);
    // Added as third, second, first and placed third, first, second from left to right, so neither
    // child order nor position matches the Tab order.
    for (auto* child : {&third, &second, &first})
    {
        child->setWantsKeyboardFocus(true);
        panel.addAndMakeVisible(child);
    }
    vendrosil::ExplicitFocusOrder::startingWith(first).then(second).then(third);

    OnDesktop window{panel};
    first.grabKeyboardFocus();
    ASSERT_TRUE(first.hasKeyboardFocus(false));

    const juce::KeyPress tab{juce::KeyPress::tabKey};
    const juce::KeyPress shiftTab{juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0};
    std::vector<juce::Component*> visited;
    for (const auto& key : {tab, tab, tab, shiftTab})
    {
        window.press(key);
        visited.push_back(juce::Component::getCurrentlyFocusedComponent());
    }
    // The third Tab wraps from third back to first, and Shift+Tab then goes back to third.
    EXPECT_EQ(visited, (std::vector<juce::Component*>{&second, &third, &first, &third}));
}

} // namespace
