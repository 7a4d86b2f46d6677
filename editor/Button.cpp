/*
 * Implements the suite's buttons. Every state or hierarchy change runs lookAndFeelChanged, which
 * asks the concrete kind's virtual colour getters and stores the answers as colour ids on the
 * button. Button::paintButton then reads those ids back instead of consulting the look-and-feel.
 * Text is built through makeAttributedString and makeText for drawing, and through
 * makeUnjustifiedText for the idealWidth and idealHeight measurements that layouts rely on. All
 * Hyperlinks open addresses through a single process-wide launcher.
 */
#include "editor/Button.h"

#include "editor/Constants.h"
#include "editor/LookAndFeel.h"
#include "editor/VendrosilLookAndFeel.h"

#include <VeskPluginSuiteBinaryData.h>

#include <cmath>
#include <limits>
#include <utility>

namespace veskPluginSuite
{

namespace
{
// Returns null when the component's look-and-feel is not the suite's. Every caller then leaves the
// colours as they are.
LookAndFeel const* findSuiteLookAndFeel(juce::Component const& component)
{
    return dynamic_cast<LookAndFeel const*>(&component.getLookAndFeel());
}

// Wrap width that keeps measured text on a single line.
constexpr auto unlimitedWidth = std::numeric_limits<float>::max();

// A function-local static, created on first use. It starts as an empty function, which clicked()
// treats as "use the default browser".
Hyperlink::Launcher& launcherInUse()
{
    static Hyperlink::Launcher launcher;
    return launcher;
}
} // namespace

//==============================================================================
Button::Button() : keyMapper(*this) {}

Button::~Button() = default;

// These setters only repaint. Any parent layout that was sized from idealWidth or idealHeight is
// not redone here.
void Button::setBorderThickness(float newBorderThickness)
{
    borderThickness = newBorderThickness;
    repaint();
}

void Button::setCornerRadius(float newCornerRadius)
{
    cornerRadius = newCornerRadius;
    repaint();
}

void Button::setPadding(juce::BorderSize<float> newPadding)
{
    padding = newPadding;
    repaint();
}

void Button::setJustification(juce::Justification newJustification)
{
    justification = newJustification;
    repaint();
}

// Dispatches to the concrete kind's virtual getFont, so a Hyperlink gets the link font and a
// Checkbox the body font.
juce::Font Button::getFont() const
{
    if (auto const* const lf = findSuiteLookAndFeel(*this))
        return getFont(*lf);
    return {};
}

// Re-reads the colours once the button sits under a parent, because it may now inherit the suite
// look-and-feel from that parent.
void Button::parentHierarchyChanged() { lookAndFeelChanged(); }

// Hover and press changes re-run the colour lookup, which is how the highlighted backgrounds
// appear.
void Button::buttonStateChanged() { lookAndFeelChanged(); }

void Button::lookAndFeelChanged()
{
    auto const* const lf = findSuiteLookAndFeel(*this);
    // Under a foreign look-and-feel the colour ids are left as they were set.
    if (lf == nullptr)
        return;

    // setColour repaints only when a colour really changes.
    setColour(juce::TextButton::buttonColourId, getBackgroundColour(*lf));
    // Id 0 is the border colour slot, which paintButton reads back.
    setColour(0, getBorderColour(*lf));
    setColour(juce::TextButton::textColourOffId, getContentColour(*lf));
}

void Button::paintButton(juce::Graphics& g, bool, bool)
{
    // Clipping to the rounded outline keeps the fill's corners rounded.
    const auto outline = shape(*this);
    g.reduceClipRegion(outline);
    g.fillAll(findColour(juce::TextButton::buttonColourId, true));

    // Half of the stroke falls outside the clip, so the visible border is borderThickness wide
    // and lies inside the bounds.
    g.setColour(findColour(0, true));
    g.strokePath(outline, juce::PathStrokeType(2.0f * borderThickness));

    // The text area is the bounds less the border on every side, then less the padding. For a
    // 100x40 button with border 1 and padding 8/16/8/16, that is x 17, y 9, 66 by 22.
    const auto textArea = padding.subtractedFrom(getLocalBounds().toFloat().reduced(borderThickness));
    makeText(*this, textArea.getWidth()).draw(g, textArea);
}

// The base defaults are a transparent background and border, white text and the body font. Each
// kind overrides only the getters it needs.
juce::Colour Button::getBackgroundColour(LookAndFeel const&) const { return {}; }
juce::Colour Button::getBorderColour(LookAndFeel const&) const { return {}; }
juce::Colour Button::getContentColour(LookAndFeel const&) const { return juce::Colours::white; }
juce::Font Button::getFont(LookAndFeel const& lf) const { return lf.getFonts().bodyFont; }

//==============================================================================
PrimaryButton::PrimaryButton() { setPadding(constants::largeButtonPadding); }

juce::Colour PrimaryButton::getBackgroundColour(LookAndFeel const& lf) const
{
    const auto& colours = lf.getColours();
    // isMouseOverOrDragging(true) counts the pointer over a child component as being over the
    // button.
    return isMouseOverOrDragging(true) ? colours.primaryBackgroundHighlighted : colours.primaryBackground;
}

juce::Colour PrimaryButton::getContentColour(LookAndFeel const& lf) const { return lf.getColours().primaryText; }

//==============================================================================
SecondaryButton::SecondaryButton()
{
    setPadding(constants::largeButtonPadding);
    setBorderThickness(1.0f);
}

juce::Colour SecondaryButton::getBackgroundColour(LookAndFeel const& lf) const
{
    const auto& colours = lf.getColours();
    return isMouseOverOrDragging(true) ? colours.secondaryBackgroundHighlighted : colours.secondaryBackground;
}

juce::Colour SecondaryButton::getBorderColour(LookAndFeel const& lf) const { return lf.getColours().secondaryBorder; }

juce::Colour SecondaryButton::getContentColour(LookAndFeel const& lf) const { return lf.getColours().secondaryText; }

//==============================================================================
Hyperlink::Launcher Hyperlink::setLauncher(Launcher newLauncher)
{
    // std::exchange installs the new launcher and returns the previous one, so a caller can
    // restore it later.
    return std::exchange(launcherInUse(), std::move(newLauncher));
}

bool Hyperlink::isSafeToLaunch(juce::URL const& address)
{
    // Rejects every scheme other than https, and rejects addresses with no domain.
    if (address.getScheme() != "https" || address.getDomain().isEmpty())
        return false;

    // On Linux JUCE runs the browser through "/bin/sh -c" with the address in double quotes,
    // where '"', '$', '`' and '\' would still act; only characters an address needs are let through.
    static const juce::String allowed{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
                                      "-._~:/?#[]@!&'()*+,;=%"};
    // toString(true) includes the parameters, so query characters are checked against the allowed
    // set as well.
    return address.toString(true).containsOnly(allowed);
}

juce::MouseCursor Hyperlink::getMouseCursor()
{
    return url.isWellFormed() ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor;
}

void Hyperlink::clicked()
{
    juce::Button::clicked();

    // Badly formed or disallowed addresses are dropped silently, and no launch is attempted.
    if (!url.isWellFormed() || !isSafeToLaunch(url))
        return;

    // A non-empty launcher takes priority over the browser, and its bool result is not used here.
    if (const auto& launcher = launcherInUse())
        launcher(url);
    else
        url.launchInDefaultBrowser();
}

juce::Font Hyperlink::getFont(LookAndFeel const& lf) const { return lf.getFonts().linkFont; }

//==============================================================================
void IconButton::setIcon(std::unique_ptr<vendrosil::Icon> newIcon)
{
    // The old icon is detached from the button before the assignment below destroys it.
    if (icon != nullptr)
        removeChildComponent(icon.get());

    icon = std::move(newIcon);
    // Passing null just removes the current icon.
    if (icon == nullptr)
        return;

    addAndMakeVisible(*icon);
    // While the button has no size yet, the icon is placed later by resized.
    if (getWidth() > 0 && getHeight() > 0)
        icon->setBounds(getLocalBounds());
}

void IconButton::resized()
{
    if (icon != nullptr)
        icon->setBounds(getLocalBounds());
}

void IconButton::buttonStateChanged()
{
    // The icon takes no mouse events, so the pointer over it counts as over the button.
    if (auto const* const lf = findSuiteLookAndFeel(*this))
    {
        const auto& colours = lf->getColours();
        setColour(vendrosil::LookAndFeel::iconColourId,
                  isMouseOver(false) ? colours.iconHighlighted : colours.iconNormal);
    }
    lookAndFeelChanged();
}

juce::Colour IconButton::getBackgroundColour(LookAndFeel const& lf) const
{
    const auto& colours = lf.getColours();
    return isMouseOver(false) ? colours.iconButtonBackgroundHighlighted : colours.iconButtonBackground;
}

//==============================================================================
Checkbox::Checkbox()
    : uncheckedIcon(
          std::make_unique<vendrosil::Icon>(binaryData::checkboxunchecked_svg, binaryData::checkboxunchecked_svgSize)),
      checkedIcon(
          std::make_unique<vendrosil::Icon>(binaryData::checkboxchecked_svg, binaryData::checkboxchecked_svgSize))
{
    // At first only the unchecked icon is shown. buttonStateChanged swaps the two icons'
    // visibility to match the toggle state.
    addAndMakeVisible(*uncheckedIcon);
    addChildComponent(*checkedIcon);
    setClickingTogglesState(true);
    setJustification(juce::Justification::topLeft);
}

// Read from the unchecked picture's width and height attributes, so a 16 by 20 SVG gives 20. With
// no SVG the size is 0, and the label starts at the padding edge plus the gap.
float Checkbox::getCheckSize() const
{
    auto const* const svg = uncheckedIcon->getSvg();
    if (svg == nullptr)
        return 0.0f;
    return static_cast<float>(juce::jmax(svg->getIntAttribute("width"), svg->getIntAttribute("height")));
}

void Checkbox::setGap(float newGap)
{
    gap = newGap;
    // Calls resized at once, because textBounds depends on the gap.
    resized();
}

void Checkbox::lookAndFeelChanged()
{
    Button::lookAndFeelChanged();
    // Sets the icon colour after the base colour pass, so the check is drawn in the label's
    // colour.
    if (auto const* const lf = findSuiteLookAndFeel(*this))
        setColour(vendrosil::LookAndFeel::iconColourId, lf->getColours().labelText);
}

void Checkbox::buttonStateChanged()
{
    lookAndFeelChanged();
    const bool ticked = getToggleStateValue().getValue();
    uncheckedIcon->setVisible(!ticked);
    checkedIcon->setVisible(ticked);
}

void Checkbox::resized()
{
    const auto checkSize = getCheckSize();
    auto area = getPadding().subtractedFrom(getLocalBounds().toFloat());

    // The check shrinks to fit a small area but never grows beyond its picture size.
    const auto checkWidth = juce::jmin(area.getWidth(), checkSize);
    const auto checkBounds =
        juce::Rectangle<float>(area.getX(), area.getY(), checkWidth, juce::jmin(area.getHeight(), checkSize))
            .toNearestInt();
    uncheckedIcon->setBounds(checkBounds);
    checkedIcon->setBounds(checkBounds);

    area.removeFromLeft(checkWidth);
    // The gap gets whatever width is left, up to its full value.
    area.removeFromLeft(juce::jmin(area.getWidth(), gap));
    // Puts the first text line level with the check; a font taller than the check moves it up.
    area.removeFromTop(juce::jmin(area.getHeight(), (checkSize - getFont().getHeight()) / 2.0f));

    // With a 20 check and a 14 font, the text starts 3 below the top of the check.
    textBounds = area;
    // paintButton draws from textBounds, so new bounds need a repaint.
    repaint();
}

void Checkbox::paintButton(juce::Graphics& g, bool, bool)
{
    // Paints only the label, with no background or border; the two icons are child components and
    // paint themselves.
    makeText(*this, textBounds.getWidth()).draw(g, textBounds);
}

juce::Colour Checkbox::getContentColour(LookAndFeel const& lf) const { return lf.getColours().labelText; }

juce::Font Checkbox::getFont(LookAndFeel const& lf) const { return lf.getFonts().bodyFont; }

//==============================================================================
juce::AttributedString makeAttributedString(Button const& button)
{
    juce::AttributedString string;
    string.setText(button.getButtonText());
    string.setFont(button.getFont());
    string.setJustification(button.getJustification());
    // isColourSpecified looks only at this button, but findColour with true may take the value
    // from a parent. Without the id set, the string keeps its default colour.
    if (button.isColourSpecified(juce::TextButton::textColourOffId))
        string.setColour(button.findColour(juce::TextButton::textColourOffId, true));
    return string;
}

juce::TextLayout makeText(Button const& button, float maxWidth)
{
    juce::TextLayout layout;
    layout.createLayout(makeAttributedString(button), maxWidth);
    return layout;
}

juce::TextLayout makeUnjustifiedText(Button const& button, float maxWidth)
{
    auto string = makeAttributedString(button);
    // Top-left justification makes the measured size the text's own, instead of shifting the lines
    // by centring them within maxWidth.
    string.setJustification(juce::Justification::topLeft);
    juce::TextLayout layout;
    layout.createLayout(string, maxWidth);
    return layout;
}

float idealWidth(Button const& button)
{
    const auto padding = button.getPadding();
    // Counts the border on both sides. For example, border 1, text 83.2 and padding 16 + 16 give
    // ceil(117.2) = 118.
    return std::ceil(2.0f * button.getBorderThickness() + makeUnjustifiedText(button, unlimitedWidth).getWidth() +
                     padding.getLeft() + padding.getRight());
}

float idealHeight(Button const& button, float width)
{
    const auto padding = button.getPadding();
    return std::ceil(2.0f * button.getBorderThickness() + makeUnjustifiedText(button, width).getHeight() +
                     padding.getTop() + padding.getBottom());
}

float idealWidth(Checkbox const& checkbox)
{
    // Counts the check at its full size, unlike resized, which can shrink it.
    return std::ceil(checkbox.getCheckSize() + checkbox.getGap() + idealWidth(static_cast<Button const&>(checkbox)));
}

float idealHeight(Checkbox const& checkbox, float width)
{
    // A tall label sets the height; a one-line label that is shorter than the check gives the
    // check size instead.
    return std::ceil(juce::jmax(idealHeight(static_cast<Button const&>(checkbox), width), checkbox.getCheckSize()));
}

juce::Path shape(Button const& button)
{
    juce::Path path;
    path.addRoundedRectangle(button.getLocalBounds().toFloat(), button.getCornerRadius());
    return path;
}

// triggerClick acts asynchronously, so the click callbacks run later on the message thread, not
// inside this call.
void trigger(Button& button) { button.triggerClick(); }

} // namespace veskPluginSuite
