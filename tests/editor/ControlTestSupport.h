#pragma once

#include "editor/SpriteSheet.h"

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

    /** The mouse at a point of the window, with the left button held or not. */
    void mouse(juce::Point<float> position, bool buttonDown)
    {
        peer().handleMouseEvent(
            juce::MouseInputSource::InputSourceType::mouse, position,
            buttonDown ? juce::ModifierKeys{juce::ModifierKeys::leftButtonModifier} : juce::ModifierKeys{},
            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, ++eventTime);
    }

private:
    juce::Component& component;
    juce::int64 eventTime = juce::Time::currentTimeMillis();

    JUCE_DECLARE_NON_COPYABLE(OnDesktop)
};

} // namespace vesk::testing

namespace vesk::testing
{

/** The frame of the sheet whose pixels the image shows, found by where its pixels live: frames are
    views into the sheet, so this also tells that nothing was copied. -1 when it is none of them. */
inline int frameIndexIn(const vendrosil::SpriteSheet& sheet, const juce::Image& frame)
{
    if (!frame.isValid())
        return -1;
    const juce::Image::BitmapData pixels{frame, juce::Image::BitmapData::readOnly};
    for (int index = 0; index < sheet.getNumSprites(); ++index)
    {
        const auto candidate = sheet.getSprite(index);
        const juce::Image::BitmapData candidatePixels{candidate, juce::Image::BitmapData::readOnly};
        if (candidatePixels.data == pixels.data && candidate.getBounds() == frame.getBounds())
            return index;
    }
    return -1;
}

/** What a control of the given size shows when it draws the frame over its bounds. */
inline juce::Image drawnFrame(const juce::Image& frame, int width, int height)
{
    juce::Image picture{juce::Image::ARGB, width, height, true};
    juce::Graphics g{picture};
    g.drawImage(frame, picture.getBounds().toFloat(), juce::RectanglePlacement::stretchToFit, false);
    return picture;
}

inline bool samePixels(const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}

/** The frame a component shows on screen, found by comparing its snapshot with every frame of the
    sheet drawn at the component's size. -1 when none matches. */
inline int shownFrame(juce::Component& component, const vendrosil::SpriteSheet& sheet)
{
    const auto snapshot =
        component.createComponentSnapshot(component.getLocalBounds(), false, 1.0f).convertedToFormat(juce::Image::ARGB);
    for (int index = 0; index < sheet.getNumSprites(); ++index)
        if (samePixels(snapshot, drawnFrame(sheet.getSprite(index), component.getWidth(), component.getHeight())))
            return index;
    return -1;
}

} // namespace vesk::testing
