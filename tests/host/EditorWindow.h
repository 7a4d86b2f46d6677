#pragma once

// A plug-in's editor in a real top-level window, and a user's hands and eyes on it: X input
// events at screen positions and screenshots of what the X server shows.

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

struct _XDisplay; // Xlib's display, kept out of the header

namespace vesk::testing
{

/** Our own connection to the X server: input through XTest and screenshots of the screen. */
class Screen
{
public:
    Screen();
    ~Screen();

    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    bool isOpen() const noexcept { return display != nullptr; }

    /** What the X server shows in this area of the screen, as the user sees it. */
    juce::Image capture(juce::Rectangle<int> screenArea) const;

    void moveMouse(juce::Point<int> screenPosition);
    void click(juce::Point<int> screenPosition);
    /** Presses the left button at `from`, moves to `to` in small steps, releases. */
    void drag(juce::Point<int> from, juce::Point<int> to, int steps = 20);
    void pressButton();
    void releaseButton();
    /** Presses and releases one key, given as an X keysym (XK_Tab, XK_Up, ...). */
    void pressKey(unsigned long keysym, bool withShift = false);

    /** Every window the X server holds, at any depth: a window left behind shows here. */
    int countWindows() const;

    /** The X window that has the keyboard (XGetInputFocus), and its area on the screen (empty when
        the keyboard goes to no window or to the root). */
    unsigned long inputFocus() const;
    juce::Rectangle<int> inputFocusBounds() const;
    /** The innermost X window at a point of the screen: for a point of a hosted editor, the
        plug-in's own window. */
    unsigned long windowAt(juce::Point<int> screenPosition) const;
    /** Gives the keyboard to an X window, as a host does when the user works in one of its own. */
    void setInputFocus(unsigned long window);
    /** Makes the X server refuse the window's own requests for the keyboard, as hosts that keep it
        do: JUCE dates its requests with the window's "_NET_WM_USER_TIME", which this sets to a time
        before the last focus change. */
    void refuseInputFocusRequestsOf(unsigned long window);

private:
    void flush();

    ::_XDisplay* display = nullptr;
};

/** A host's window around a hosted plug-in's editor, as a DAW opens it. */
class EditorWindow
{
public:
    /** Opens the instance's editor at this screen position and, when `settle` is set, lets the
        message loop run until the plug-in has attached and painted. */
    explicit EditorWindow(juce::AudioPluginInstance& instance, juce::Point<int> screenPosition = {40, 40},
                          bool settle = true);
    ~EditorWindow();

    EditorWindow(const EditorWindow&) = delete;
    EditorWindow& operator=(const EditorWindow&) = delete;

    bool hasEditor() const noexcept { return editor != nullptr; }

    /** The editor's area on the screen. */
    juce::Rectangle<int> screenBounds() const;
    /** A point of the editor (in the plug-in's own editor pixels) on the screen. */
    juce::Point<int> toScreen(juce::Point<int> editorPosition) const;

    /** A screenshot of the editor's area. */
    juce::Image capture(const Screen& screen) const;

    /** Hides or shows the host's window and keeps the editor, as hosts that close plug-in windows by
        hiding them do. */
    void setWindowVisible(bool shouldBeVisible);

private:
    class Window;

    juce::AudioPluginInstance& instance;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<Window> window;
};

/** Lets the host's message loop run until `condition` holds or the time is up; tells which. */
bool pumpUntil(const std::function<bool()>& condition, int timeoutMilliseconds);

/** How many pixels of `area` differ between two screenshots by more than `tolerance` per channel. */
int countChangedPixels(const juce::Image& before, const juce::Image& after, juce::Rectangle<int> area,
                       int tolerance = 8);

/** The memory the process holds in RAM now, in bytes. */
size_t residentBytes();

/** Writes a screenshot into the test build's picture folder and returns the file. */
juce::File saveScreenshot(const juce::Image& image, const juce::String& name);

} // namespace vesk::testing

namespace vesk::testing
{

/** Where a needle meter's needle has gone between two screenshots, read from the pixels alone:
    the angle (degrees, 0 = straight up, positive to the right, within ±maximumDegrees) of the
    radial line through the meter's pivot that darkened most. `meterBox` is the meter's area in the
    screenshots; its pivot lies 47 pixels below the middle of its bottom edge. */
float findNeedleAngle(const juce::Image& before, const juce::Image& after, juce::Rectangle<int> meterBox,
                      float maximumDegrees);

} // namespace vesk::testing
