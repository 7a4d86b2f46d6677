#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <unordered_map>

namespace std
{
/** Hashes a key press by its text description, which depends only on the key code and the
    modifier flags that juce::KeyPress::operator== compares. */
template<>
struct hash<juce::KeyPress>
{
    size_t operator()(const juce::KeyPress& key) const noexcept
    {
        return static_cast<size_t>(key.getTextDescription().hash());
    }
};
} // namespace std

namespace vendrosil
{

/** Maps key presses that reach one component to actions. The component's owner keeps the mapper as
    its last member, so the mapper registers with and unregisters from a living component. */
class KeyMapper : private juce::KeyListener
{
public:
    ~KeyMapper() override;

    /** Maps the key press to the action; an equal key press mapped before gets the new action. */
    void setMapping(juce::KeyPress key, std::function<void()> action);

    /** Runs the action mapped to the key and reports whether it used the key. Keys reported for any
        component other than the served one are left to others; a mapped key that reaches a disabled
        component is used up without running its action. */
    bool keyPressed(const juce::KeyPress& key, juce::Component* originatingComponent) override;

protected:
    explicit KeyMapper(juce::Component& componentToServe);

private:
    juce::Component* component;
    std::unordered_map<juce::KeyPress, std::function<void()>> mappings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeyMapper)
};

/** Return and Space click the button. */
template<typename ButtonType>
class ButtonKeyMapper : public KeyMapper
{
public:
    explicit ButtonKeyMapper(ButtonType& buttonToServe) : KeyMapper(buttonToServe), button(&buttonToServe)
    {
        const auto click = [this] { button->triggerClick(); };
        setMapping(juce::KeyPress{juce::KeyPress::returnKey}, click);
        setMapping(juce::KeyPress{juce::KeyPress::spaceKey}, click);
    }

private:
    ButtonType* button;
};

/** Up and Right step the knob up, Down and Left step it down, Backspace and Delete return it to its
    default. The steps are the knob type's free functions increment() and decrement(). */
template<typename SliderType>
class SliderKeyMapper : public KeyMapper
{
public:
    explicit SliderKeyMapper(SliderType& sliderToServe) : KeyMapper(sliderToServe), slider(&sliderToServe)
    {
        const auto stepUp = [this] { increment(*slider); };
        const auto stepDown = [this] { decrement(*slider); };
        const auto backToDefault = [this]
        { slider->setValue(slider->getDoubleClickReturnValue(), juce::sendNotificationAsync); };

        setMapping(juce::KeyPress{juce::KeyPress::upKey}, stepUp);
        setMapping(juce::KeyPress{juce::KeyPress::rightKey}, stepUp);
        setMapping(juce::KeyPress{juce::KeyPress::downKey}, stepDown);
        setMapping(juce::KeyPress{juce::KeyPress::leftKey}, stepDown);
        setMapping(juce::KeyPress{juce::KeyPress::backspaceKey}, backToDefault);
        setMapping(juce::KeyPress{juce::KeyPress::deleteKey}, backToDefault);
    }

private:
    SliderType* slider;
};

} // namespace vendrosil
