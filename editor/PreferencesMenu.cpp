/*
 * Builds the preferences dialog: a title with a close button, the suite's name and version, a
 * usage-data checkbox and a privacy-policy link. Clicking the checkbox writes given or refused to
 * the analytics model it holds, and consentChanged sets the box from the model passed to it
 * without notifying. resized() lays out a header row and a column body with FlexBox, giving each
 * item at least the size its text measures.
 */
#include "editor/PreferencesMenu.h"

#include "editor/ExplicitFocusOrder.h"
#include "editor/Icon.h"
#include "editor/PrivacyPolicy.h"
#include "shell/PluginIdentity.h"

#include <VeskPluginSuiteBinaryData.h>

#include <cmath>
#include <limits>

namespace veskPluginSuite
{

namespace
{
// Passed as the layout width when measuring a label, so its text is measured on one line without
// wrapping.
constexpr float unlimitedWidth = std::numeric_limits<float>::max();

bool isGiven(const vendrosil::analytics::Model& model)
{
    return model.getConsent() == vendrosil::analytics::Model::given;
}

/** The size the icon's picture asks for, from its root element; 0 where it says nothing. */
juce::Point<float> naturalSize(const vendrosil::Icon* icon)
{
    // A missing icon and an icon without a parsed picture both give a zero size.
    const auto* svg = icon != nullptr ? icon->getSvg() : nullptr;

    if (svg == nullptr)
        return {};

    return {float(svg->getIntAttribute("width")), float(svg->getIntAttribute("height"))};
}
} // namespace

PreferencesMenu::PreferencesMenu(vendrosil::analytics::Model& model) : analyticsModel(model)
{
    title.setText("Preferences");
    addAndMakeVisible(title);

    closeButton.setIcon(std::make_unique<vendrosil::Icon>(binaryData::cross_svg, binaryData::cross_svgSize));
    closeButton.setTitle("Close Preferences");
    closeButton.onClick = [this]
    {
        // A copy, so the callback may replace itself while it runs.
        if (auto callback = onClose)
            callback();
    };
    addAndMakeVisible(closeButton);

    versionText.setText(vendrosil::getProjectName() + " v" + vendrosil::getProjectVersion());
    addAndMakeVisible(versionText);

    usageDataCheckbox.setButtonText("Share anonymous usage data with Vendrosil");
    // Starts from the model's current answer; with dontSendNotification no onClick runs here, so
    // nothing is written back.
    usageDataCheckbox.setToggleState(isGiven(analyticsModel), juce::dontSendNotification);
    usageDataCheckbox.onClick = [this]
    {
        // The box has toggled itself by now; it can only give or refuse, never unanswer.
        analyticsModel.setConsent(usageDataCheckbox.getToggleState() ? vendrosil::analytics::Model::given
                                                                     : vendrosil::analytics::Model::refused);
    };
    addAndMakeVisible(usageDataCheckbox);

    privacyPolicyLink.setUrl(getPrivacyPolicyUrl());
    privacyPolicyLink.setButtonText("View privacy policy");
    addAndMakeVisible(privacyPolicyLink);

    // Registered only after the checkbox is set up, so a consent change never reaches a half-built
    // box.
    analyticsModel.addListener(*this);

    vendrosil::ExplicitFocusOrder::startingWith(closeButton).then(title);
}

PreferencesMenu::~PreferencesMenu() = default;

void PreferencesMenu::consentChanged(vendrosil::analytics::Model& model)
{
    // Silent, so mirroring the model does not run onClick and set the consent a second time.
    usageDataCheckbox.setToggleState(isGiven(model), juce::dontSendNotification);
}

void PreferencesMenu::resized()
{
    using Item = juce::FlexItem;

    juce::FlexBox headerRow;
    // spaceBetween puts the title at the left edge and the close button at the right.
    headerRow.justifyContent = juce::FlexBox::JustifyContent::spaceBetween;

    const auto closeSize = naturalSize(closeButton.getIcon());
    // The title's one-line width, rounded up, is its minimum, so the row never squeezes it
    // narrower than its text.
    headerRow.items.add(Item(title).withMinWidth(std::ceil(makeLayout(title, unlimitedWidth).getWidth())));
    // Fixed at its picture's natural size: flex 0 and 0 stops it growing or shrinking, and it is
    // centred in the row's height.
    headerRow.items.add(Item(closeButton)
                            .withWidth(closeSize.x)
                            .withHeight(closeSize.y)
                            .withAlignSelf(Item::AlignSelf::center)
                            .withFlex(0.0f, 0.0f));
    headerRow.performLayout(getHeaderContentBounds());

    juce::FlexBox body;
    body.flexDirection = juce::FlexBox::Direction::column;
    // flexStart keeps each item at its own width instead of stretching it across the column.
    body.alignItems = juce::FlexBox::AlignItems::flexStart;

    // A 25 pixel gap separates the version line from the checkbox below it.
    body.items.add(Item(versionText)
                       .withMinHeight(std::ceil(idealHeight(versionText, unlimitedWidth)))
                       .withMinWidth(std::ceil(makeLayout(versionText, unlimitedWidth).getWidth()))
                       .withMargin({0.0f, 0.0f, 25.0f, 0.0f}));
    body.items.add(Item(usageDataCheckbox)
                       .withMinHeight(float(idealHeight(usageDataCheckbox, unlimitedWidth)))
                       .withMinWidth(float(idealWidth(usageDataCheckbox))));
    // Margins run top, right, bottom, left: 4 pixels below the checkbox and indented 27 pixels.
    body.items.add(Item(privacyPolicyLink)
                       .withMinHeight(float(idealHeight(privacyPolicyLink, unlimitedWidth)))
                       .withMinWidth(float(idealWidth(privacyPolicyLink)))
                       .withMargin({4.0f, 0.0f, 0.0f, 27.0f}));
    body.performLayout(getBodyContentBounds());
}

} // namespace veskPluginSuite
