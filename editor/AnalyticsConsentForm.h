#pragma once

#include "analytics/Model.h"
#include "editor/Button.h"
#include "editor/Dialog.h"
#include "editor/Text.h"

#include <functional>

namespace veskPluginSuite
{

/** Asks once whether usage data may be shared; the owner stores the answer and hides the form. */
class AnalyticsConsentForm : public Dialog
{
public:
    AnalyticsConsentForm();
    ~AnalyticsConsentForm() override;

    /** Given or refused, never unanswered. */
    std::function<void(vendrosil::analytics::Model::Consent)> onConsent;

    void resized() override;

private:
    TitleText title;
    CaptionText caption;
    PrimaryButton shareButton;
    SecondaryButton declineButton;
    Hyperlink privacyPolicyLink;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AnalyticsConsentForm)
};

} // namespace veskPluginSuite
