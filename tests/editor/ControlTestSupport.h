#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vesk::testing
{

/** Delivers everything already posted to the message queue, such as a button's click message or a
    knob's asynchronous value notification. */
inline void dispatchPendingMessages()
{
    bool delivered = false;
    juce::MessageManager::callAsync([&delivered] { delivered = true; });
    while (!delivered)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
}

/** Puts a component into a window of its own (on the virtual display), so that it has a peer that
    takes key presses and mouse events the way a host's window delivers them. */
class OnDesktop
{
public:
    explicit OnDesktop(juce::Component& componentToShow) : component(componentToShow)
    {
        component.setOpaque(true);
        component.addToDesktop(0);
        component.setVisible(true);
    }

    ~OnDesktop()
    {
        if (component.isOnDesktop())
            component.removeFromDesktop();
    }

    juce::ComponentPeer& peer() const { return *component.getPeer(); }

    /** A key press as the window's peer hands it to the focused component and its parents. */
    bool press(const juce::KeyPress& key) const { return peer().handleKeyPress(key); }

private:
    juce::Component& component;

    JUCE_DECLARE_NON_COPYABLE(OnDesktop)
};

} // namespace vesk::testing
