#include "editor/HostInput.h"

namespace veskPluginSuite
{

bool endLostPress(juce::Component& editor)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    if (!source.isDragging())
        return false;

    // Asks the window system itself, which also brings JUCE's own record of the buttons up to date.
    if (juce::ModifierKeys::getCurrentModifiersRealtime().isAnyMouseButtonDown())
        return false;

    auto* const pressed = source.getComponentUnderMouse();
    auto* const peer = pressed != nullptr ? pressed->getPeer() : editor.getPeer();
    if (peer == nullptr)
        return false;

    // The release lands where the lost one would have: at the pointer. With the pressed control
    // gone, it lands off every window, so no other control sees a release it never saw pressed.
    const auto position =
        pressed != nullptr ? source.getRawScreenPosition() : juce::MouseInputSource::offscreenMousePos;
    peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, peer->globalToLocal(position),
                           juce::ModifierKeys::currentModifiers.withoutMouseButtons(),
                           juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                           juce::Time::currentTimeMillis());
    return !source.isDragging();
}

//==============================================================================
ClickedControlFocus::ClickedControlFocus(juce::Component& editorToWatch) : editor(editorToWatch)
{
    editor.addMouseListener(this, true);
}

ClickedControlFocus::~ClickedControlFocus() { editor.removeMouseListener(this); }

juce::Component* ClickedControlFocus::controlFor(juce::Component* clicked) const
{
    // The control is what JUCE would focus for the click: the clicked component or the nearest of
    // its parents inside the editor that wants the keyboard.
    for (auto* c = clicked; c != nullptr && c != &editor; c = c->getParentComponent())
        if (c->getWantsKeyboardFocus())
            return c->isEnabled() && c->isShowing() ? c : nullptr;
    return nullptr;
}

void ClickedControlFocus::mouseDown(const juce::MouseEvent& event)
{
    auto* const control = controlFor(event.originalComponent);
    if (control == nullptr)
        return;

    waitingControl = nullptr;
    if (!control->hasKeyboardFocus(false))
    {
        waitingControl = control;
        return;
    }

    // The click focused the control, but a window that got the keyboard back from the host during
    // the click is still to hear of it: JUCE will then restore the control its window last lost
    // the keyboard with. Losing and taking the focus once more here makes that this control.
    if (auto* peer = control->getPeer())
    {
        peer->handleFocusLoss();
        control->grabKeyboardFocus();
    }
}

void ClickedControlFocus::mouseUp(const juce::MouseEvent&)
{
    if (editor.hasKeyboardFocus(true))
        focusWaitingControl();
}

void ClickedControlFocus::keyboardFocusArrived()
{
    // During a press the click itself moves the focus; its mouseDown decides what waits.
    if (!juce::Desktop::getInstance().getMainMouseSource().isDragging())
        focusWaitingControl();
}

void ClickedControlFocus::focusWaitingControl()
{
    auto* const control = waitingControl.getComponent();
    waitingControl = nullptr;
    if (control != nullptr && control->isEnabled() && control->isShowing() && !control->hasKeyboardFocus(false))
        control->grabKeyboardFocus();
}

} // namespace veskPluginSuite
