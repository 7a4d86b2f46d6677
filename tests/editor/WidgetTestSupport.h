#pragma once

#include "editor/LookAndFeel.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace veskTest
{

/** A parent carrying the suite look-and-feel, the way the editor carries it for its widgets. */
struct SuiteStyled : testing::Test
{
    SuiteStyled() { parent.setLookAndFeel(&lookAndFeel); }
    ~SuiteStyled() override { parent.setLookAndFeel(nullptr); }

    void add(juce::Component& child) { parent.addAndMakeVisible(child); }
    veskPluginSuite::LookAndFeel::ColourScheme const& colours() const { return lookAndFeel.getColours(); }
    veskPluginSuite::LookAndFeel::FontScheme const& fonts() const { return lookAndFeel.getFonts(); }

    veskPluginSuite::LookAndFeel lookAndFeel;
    juce::Component parent;
};

/** Runs the message loop until everything posted so far (clicks from keys included) is delivered. */
inline void deliverPostedMessages()
{
    bool delivered = false;
    juce::MessageManager::callAsync([&delivered] { delivered = true; });
    for (int i = 0; i < 10000 && !delivered; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    ASSERT_TRUE(delivered);
}

/** Puts a component in a window of its own, so that the pointer and keys reach it through the
    window as they would from a user. */
class OnDesktop
{
public:
    OnDesktop(juce::Component& c, juce::Rectangle<int> screenBounds) : component(c)
    {
        component.setBounds(screenBounds);
        component.addToDesktop(0);
        component.setVisible(true);
    }

    ~OnDesktop()
    {
        moveAway();
        component.removeFromDesktop();
    }

    /** Moves the pointer over a point of the component (local coordinates). */
    void pointAt(juce::Point<int> local, juce::ModifierKeys buttons = {})
    {
        juce::Desktop::setMousePosition(component.localPointToGlobal(local));
        send(local.toFloat(), buttons);
    }

    /** Moves the pointer out of the window. */
    void moveAway()
    {
        const auto outside = component.getScreenBounds().getBottomRight() + juce::Point<int>{40, 40};
        juce::Desktop::setMousePosition(outside);
        send(component.getLocalPoint(nullptr, outside).toFloat(), {});
    }

    /** A press and release of the left button at a point. */
    void clickAt(juce::Point<int> local)
    {
        pointAt(local);
        pointAt(local, juce::ModifierKeys::leftButtonModifier);
        pointAt(local);
    }

    bool pressKey(juce::KeyPress const& key) { return component.getPeer()->handleKeyPress(key); }

private:
    void send(juce::Point<float> position, juce::ModifierKeys buttons)
    {
        if (auto* peer = component.getPeer())
            peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, position, buttons,
                                   juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                   juce::Time::currentTimeMillis());
    }

    juce::Component& component;
};

/** What the component shows, at its own size, on a transparent background. */
inline juce::Image snapshot(juce::Component& component)
{
    return component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f);
}

inline juce::uint32 argbAt(juce::Image const& image, int x, int y) { return image.getPixelAt(x, y).getARGB(); }

/** Whether two colours differ by at most a little in every channel: edges are anti-aliased. */
inline bool isClose(juce::Colour a, juce::Colour b, int tolerance = 3)
{
    const auto near = [tolerance](juce::uint8 x, juce::uint8 y) { return std::abs(int{x} - int{y}) <= tolerance; };
    return near(a.getAlpha(), b.getAlpha()) && near(a.getRed(), b.getRed()) && near(a.getGreen(), b.getGreen()) &&
           near(a.getBlue(), b.getBlue());
}

} // namespace veskTest
