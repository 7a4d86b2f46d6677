#pragma once

#include "editor/Icon.h"
#include "editor/KeyMapper.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace veskPluginSuite
{

class LookAndFeel;

/** The suite's text button: a rounded box, optionally outlined, with laid-out text. Under the suite
    look-and-feel its kinds pick their colours and font from the schemes (again on every state
    change, so hovering recolours them); under any other look-and-feel JUCE's colours stay.
    Return and Space click it. Colour ids on the button: buttonColourId is the background, 0 the
    border and textColourOffId the text. */
class Button : public juce::TextButton
{
public:
    Button();
    ~Button() override;

    float getBorderThickness() const { return borderThickness; }
    void setBorderThickness(float newBorderThickness);
    float getCornerRadius() const { return cornerRadius; }
    void setCornerRadius(float newCornerRadius);
    juce::BorderSize<float> getPadding() const { return padding; }
    void setPadding(juce::BorderSize<float> newPadding);
    juce::Justification getJustification() const { return justification; }
    void setJustification(juce::Justification newJustification);

    /** The scheme font under the suite look-and-feel, else JUCE's default font. */
    juce::Font getFont() const;

    void parentHierarchyChanged() override;
    void lookAndFeelChanged() override;
    void paintButton(juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void buttonStateChanged() override;

    virtual juce::Colour getBackgroundColour(LookAndFeel const& lf) const;
    virtual juce::Colour getBorderColour(LookAndFeel const& lf) const;
    virtual juce::Colour getContentColour(LookAndFeel const& lf) const;
    virtual juce::Font getFont(LookAndFeel const& lf) const;

private:
    float borderThickness = 0.0f;
    float cornerRadius = 4.0f;
    juce::BorderSize<float> padding{0.0f};
    juce::Justification justification{juce::Justification::centred};
    // Last, so that it registers with a built button and unregisters before the button goes.
    vendrosil::ButtonKeyMapper<Button> keyMapper;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Button)
};

/** The filled button of a dialog's main answer. */
class PrimaryButton : public Button
{
public:
    PrimaryButton();

    juce::Colour getBackgroundColour(LookAndFeel const& lf) const override;
    juce::Colour getContentColour(LookAndFeel const& lf) const override;
};

/** The outlined button of a dialog's other answer. */
class SecondaryButton : public Button
{
public:
    SecondaryButton();

    juce::Colour getBackgroundColour(LookAndFeel const& lf) const override;
    juce::Colour getBorderColour(LookAndFeel const& lf) const override;
    juce::Colour getContentColour(LookAndFeel const& lf) const override;
};

/** Underlined text that opens a web address in the browser. */
class Hyperlink : public Button
{
public:
    /** Hands an address to the system; returns whether it could. */
    using Launcher = std::function<bool(juce::URL const&)>;

    Hyperlink() = default;

    void setUrl(juce::URL const& newUrl) { url = newUrl; }
    juce::URL getUrl() const { return url; }

    /** Replaces, for every link, what opens an address; an empty launcher restores the browser.
        Returns the launcher in use before. Tests use it so that no browser ever starts. */
    static Launcher setLauncher(Launcher newLauncher);

    /** Whether the browser launcher accepts the address: https, and no character that a shell
        would treat specially, since the address ends up in a shell command on Linux. */
    static bool isSafeToLaunch(juce::URL const& address);

    juce::MouseCursor getMouseCursor() override;
    void clicked() override;

    using Button::getFont;
    juce::Font getFont(LookAndFeel const& lf) const override;

private:
    juce::URL url;
};

/** A button showing only a recoloured icon, over a faint background while hovered. */
class IconButton : public Button
{
public:
    IconButton() = default;

    void setIcon(std::unique_ptr<vendrosil::Icon> newIcon);
    vendrosil::Icon* getIcon() const { return icon.get(); }

    void resized() override;
    void buttonStateChanged() override;

    juce::Colour getBackgroundColour(LookAndFeel const& lf) const override;

private:
    std::unique_ptr<vendrosil::Icon> icon;
};

/** A check mark with a label; clicking toggles it (JUCE keeps the state). */
class Checkbox : public Button
{
public:
    Checkbox();

    /** The larger of the check picture's width and height. */
    float getCheckSize() const;
    float getGap() const { return gap; }
    void setGap(float newGap);
    /** Where the label is drawn, set by resized(). */
    juce::Rectangle<float> getTextBounds() const { return textBounds; }
    vendrosil::Icon const& getUncheckedIcon() const { return *uncheckedIcon; }
    vendrosil::Icon const& getCheckedIcon() const { return *checkedIcon; }

    void lookAndFeelChanged() override;
    void resized() override;
    void paintButton(juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void buttonStateChanged() override;

    juce::Colour getContentColour(LookAndFeel const& lf) const override;
    using Button::getFont;
    juce::Font getFont(LookAndFeel const& lf) const override;

private:
    std::unique_ptr<vendrosil::Icon> uncheckedIcon;
    std::unique_ptr<vendrosil::Icon> checkedIcon;
    float gap = 8.0f;
    juce::Rectangle<float> textBounds;
};

/** The button's text, font and justification; its text colour only when set on the button. */
juce::AttributedString makeAttributedString(Button const& button);
/** The button's text laid out at a maximum width. */
juce::TextLayout makeText(Button const& button, float maxWidth);
/** The same laid out from the top left, for measuring. */
juce::TextLayout makeUnjustifiedText(Button const& button, float maxWidth);
/** One line of text plus border and padding, rounded up. */
float idealWidth(Button const& button);
/** The text at a width plus border and padding, rounded up. */
float idealHeight(Button const& button, float width);
/** The check, the gap and the text on one line, rounded up. */
float idealWidth(Checkbox const& checkbox);
/** The taller of the check and the text at a width, rounded up. */
float idealHeight(Checkbox const& checkbox, float width);
/** The button's rounded outline. */
juce::Path shape(Button const& button);
/** Clicks the button as a user would, asynchronously. */
void trigger(Button& button);

} // namespace veskPluginSuite
