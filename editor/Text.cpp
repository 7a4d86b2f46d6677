/*
 * Implements the suite's static labels: setters store text, font or justification and repaint.
 * lookAndFeelChanged, also run when the label's parents change, takes colour and font from the
 * subclass when the inherited look-and-feel is the suite's. Painting and measuring both go through
 * makeLayout, so idealHeight and idealWidth match what paint draws.
 */
#include "editor/Text.h"

#include "editor/LookAndFeel.h"

#include <cmath>
#include <limits>

namespace veskPluginSuite
{

void Text::setText(juce::String const& newText)
{
    text = newText;
    repaint();
}

void Text::setFont(juce::Font newFont)
{
    font = std::move(newFont);
    repaint();
}

void Text::setJustification(juce::Justification newJustification)
{
    justification = newJustification;
    repaint();
}

// The inherited look-and-feel can change when the label is added under a parent, so the label
// restyles here too.
void Text::parentHierarchyChanged() { lookAndFeelChanged(); }

void Text::lookAndFeelChanged()
{
    auto const* const lf = dynamic_cast<LookAndFeel const*>(&getLookAndFeel());
    if (lf == nullptr)
        return;

    setColour(0, getTextColour(*lf));
    // Replaces any font given through setFont; a caller's font lasts only until the next restyle
    // under the suite's look-and-feel.
    font = getFont(*lf);
    repaint();
}

void Text::paint(juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    makeLayout(*this, area.getWidth()).draw(g, area);
}

std::unique_ptr<juce::AccessibilityHandler> Text::createAccessibilityHandler()
{
    return std::make_unique<TextAccessibilityHandler>(*this);
}

juce::Colour TitleText::getTextColour(LookAndFeel const& lf) const { return lf.getColours().labelText; }
juce::Font TitleText::getFont(LookAndFeel const& lf) const { return lf.getFonts().titleFont; }

juce::Colour CaptionText::getTextColour(LookAndFeel const& lf) const { return lf.getColours().labelText; }
juce::Font CaptionText::getFont(LookAndFeel const& lf) const { return lf.getFonts().captionFont; }

juce::Colour BodyText::getTextColour(LookAndFeel const& lf) const { return lf.getColours().labelText; }
juce::Font BodyText::getFont(LookAndFeel const& lf) const { return lf.getFonts().bodyFont; }

TextAccessibilityHandler::TextAccessibilityHandler(Text& label)
    : juce::AccessibilityHandler(label, juce::AccessibilityRole::staticText), text(label)
{
}

juce::String TextAccessibilityHandler::getTitle() const
{
    const auto title = text.getTitle();
    return title.isNotEmpty() ? title : text.getText();
}

juce::AttributedString makeAttributedString(Text const& label)
{
    juce::AttributedString string;
    string.setText(label.getText());
    string.setFont(label.getFont());
    string.setJustification(label.getJustification());
    // Only a colour set on this label itself counts; without one, the attributed string keeps its
    // own default colour.
    if (label.isColourSpecified(0))
        string.setColour(label.findColour(0, true));
    return string;
}

juce::TextLayout makeLayout(Text const& label, float maxWidth)
{
    juce::TextLayout layout;
    layout.createLayout(makeAttributedString(label), maxWidth);
    return layout;
}

float idealHeight(Text const& label, float width)
{
    // An empty layout has no height, so one line of the font keeps an empty label from collapsing.
    if (label.getText().isEmpty())
        return label.getFont().getHeight();
    return makeLayout(label, width).getHeight();
}

float idealWidth(Text const& label)
{
    // Rounded up so that a component given this width does not clip its last glyph.
    return std::ceil(makeLayout(label, std::numeric_limits<float>::max()).getWidth());
}

} // namespace veskPluginSuite
