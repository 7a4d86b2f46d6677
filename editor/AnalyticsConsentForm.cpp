/*
 * Builds the consent dialog from two text blocks, two answer buttons and a privacy link. The
 * buttons report Consent::given or Consent::refused through onConsent. resized stacks the children
 * in a fixed-width column that is centred horizontally and vertically. Each child's height is
 * measured with idealHeight before layout.
 */
#include "editor/AnalyticsConsentForm.h"

#include "editor/PrivacyPolicy.h"

#include <limits>

namespace veskPluginSuite
{

namespace
{
// Width of the centred column. If the form is narrower than this, the column's x becomes negative
// and the column overhangs both sides.
constexpr float columnWidth = 448.0f;
constexpr float buttonWidth = 256.0f;
// Wrap width for measuring the buttons, so that their text is measured as a single line.
constexpr float unlimitedWidth = std::numeric_limits<float>::max();
} // namespace

AnalyticsConsentForm::AnalyticsConsentForm()
{
    using Consent = vendrosil::analytics::Model::Consent;

    title.setJustification(juce::Justification::centred);
    title.setText("Help us improve our products and services by sharing usage data with us");
    addAndMakeVisible(title);

    caption.setJustification(juce::Justification::centred);
    caption.setText("You can change your decision later in the Preferences");
    addAndMakeVisible(caption);

    shareButton.setButtonText("Share with Vendrosil");
    // If no owner has set onConsent, clicking does nothing.
    shareButton.onClick = [this]
    {
        if (onConsent)
            onConsent(Consent::given);
    };
    addAndMakeVisible(shareButton);

    declineButton.setButtonText("Don't share");
    declineButton.onClick = [this]
    {
        if (onConsent)
            onConsent(Consent::refused);
    };
    addAndMakeVisible(declineButton);

    privacyPolicyLink.setButtonText("View privacy policy");
    privacyPolicyLink.setUrl(getPrivacyPolicyUrl());
    addAndMakeVisible(privacyPolicyLink);

    // The form is all body: no header band.
    setHeaderHeight(0.0f);
}

AnalyticsConsentForm::~AnalyticsConsentForm() = default;

void AnalyticsConsentForm::resized()
{
    const int width = getWidth();
    // For a 600-wide form the column starts at x = (600 - 448) / 2 = 76 and spans the form's full
    // height.
    const juce::Rectangle<int> column{(width - int(columnWidth)) / 2, 0, int(columnWidth), getHeight()};

    juce::FlexBox box;
    box.flexDirection = juce::FlexBox::Direction::column;
    box.justifyContent = juce::FlexBox::JustifyContent::center;

    using Item = juce::FlexItem;
    const auto centre = Item::AlignSelf::center;

    // Text blocks are measured at the column width, so their heights include any wrapped lines.
    // The bottom margin is the space left below each block.
    box.items.add(Item(title).withHeight(idealHeight(title, columnWidth)).withMargin({0.0f, 0.0f, 10.0f, 0.0f}));
    box.items.add(Item(caption).withHeight(idealHeight(caption, columnWidth)).withMargin({0.0f, 0.0f, 25.0f, 0.0f}));
    // Buttons are fixed at 256 wide but measured at unlimited width, so their height is one text
    // line plus padding and border.
    box.items.add(Item(shareButton)
                      .withWidth(buttonWidth)
                      .withHeight(float(idealHeight(shareButton, unlimitedWidth)))
                      .withMargin({0.0f, 0.0f, 5.0f, 0.0f})
                      .withAlignSelf(centre));
    box.items.add(Item(declineButton)
                      .withWidth(buttonWidth)
                      .withHeight(float(idealHeight(declineButton, unlimitedWidth)))
                      .withMargin({0.0f, 0.0f, 25.0f, 0.0f})
                      .withAlignSelf(centre));
    // The link is exactly as wide as its one-line text, so only the text itself is clickable.
    box.items.add(Item(privacyPolicyLink)
                      .withWidth(float(idealWidth(privacyPolicyLink)))
                      .withHeight(float(idealHeight(privacyPolicyLink, unlimitedWidth)))
                      .withAlignSelf(centre));

    // With justifyContent set to center, the leftover column height is split evenly above and
    // below the stack.
    box.performLayout(column.toFloat());
}

} // namespace veskPluginSuite
