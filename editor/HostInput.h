#pragma once

// Mends for what some hosts do to a plug-in window's pointer and keyboard on Linux: they hide or
// delete the window in the middle of a press, and keep the keyboard in a window of their own
// between clicks. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

namespace veskPluginSuite
{

/** Ends a press whose release the plug-in never got.

    When a window stops being viewable during a press (a host hiding or closing it), the window
    system drops the press's pointer grab and the release goes elsewhere. JUCE would then take the
    next press in any of its windows as the old drag going on. When JUCE still holds a press that
    the window system no longer sees, this hands JUCE the lost release: the pressed control ends
    its drag (and its parameter gesture) where it is. `editor` is the window to send the release
    through when the pressed control has gone with its window. Returns whether it ended a press. */
bool endLostPress(juce::Component& editor);

/** Leaves the keyboard with the control the user clicked last.

    A host window may take the keyboard between two clicks in the editor. When the editor's window
    gets it back, JUCE hands it to the control that had it when the window lost it, not to the one
    clicked since. This remembers the clicked control and gives it the keyboard instead. */
class ClickedControlFocus : private juce::MouseListener
{
public:
    explicit ClickedControlFocus(juce::Component& editorToWatch);
    ~ClickedControlFocus() override;

    /** The editor tells when the keyboard focus has arrived somewhere inside it. */
    void keyboardFocusArrived();

private:
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

    juce::Component* controlFor(juce::Component* clicked) const;
    void focusWaitingControl();

    juce::Component& editor;
    // Clicked while the host kept the keyboard: it takes the keyboard when the editor gets it.
    juce::Component::SafePointer<juce::Component> waitingControl;

    JUCE_DECLARE_NON_COPYABLE(ClickedControlFocus)
};

} // namespace veskPluginSuite
