#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace veskPluginSuite
{

class LookAndFeel;

/** A static label of the dialogs and the header. Its style (colour and font) comes from the suite
    look-and-feel when it is added to the editor; under any other look-and-feel it keeps what it
    has. The text colour is the component's colour id 0, so an owner may also set it. */
class Text : public juce::Component
{
public:
    Text() = default;
    ~Text() override = default;

    void setText(juce::String const& newText);
    void setFont(juce::Font newFont);
    void setJustification(juce::Justification newJustification);

    juce::String getText() const { return text; }
    juce::Font getFont() const { return font; }
    juce::Justification getJustification() const { return justification; }

    void parentHierarchyChanged() override;
    void lookAndFeelChanged() override;
    void paint(juce::Graphics& g) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    virtual juce::Colour getTextColour(LookAndFeel const& lf) const = 0;
    virtual juce::Font getFont(LookAndFeel const& lf) const = 0;

private:
    juce::String text;
    juce::Font font;
    juce::Justification justification{juce::Justification::centredLeft};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Text)
};

/** Dialog titles: bold. */
class TitleText : public Text
{
public:
    using Text::getFont;
    juce::Colour getTextColour(LookAndFeel const& lf) const override;
    juce::Font getFont(LookAndFeel const& lf) const override;
};

/** Small print under a title. */
class CaptionText : public Text
{
public:
    using Text::getFont;
    juce::Colour getTextColour(LookAndFeel const& lf) const override;
    juce::Font getFont(LookAndFeel const& lf) const override;
};

/** Running text. */
class BodyText : public Text
{
public:
    using Text::getFont;
    juce::Colour getTextColour(LookAndFeel const& lf) const override;
    juce::Font getFont(LookAndFeel const& lf) const override;
};

/** Announces a label by its component title when it has one, else by its text. */
class TextAccessibilityHandler : public juce::AccessibilityHandler
{
public:
    explicit TextAccessibilityHandler(Text& label);

    juce::String getTitle() const override;

private:
    Text& text;
};

/** The label's text, font and justification; its colour only when set on the label itself. */
juce::AttributedString makeAttributedString(Text const& label);
/** The label laid out at a maximum width. */
juce::TextLayout makeLayout(Text const& label, float maxWidth);
/** Height of the label's text at a width; an empty label is one line of its font high. */
float idealHeight(Text const& label, float width);
/** Width of the label's text on one line, rounded up. */
float idealWidth(Text const& label);

} // namespace veskPluginSuite
