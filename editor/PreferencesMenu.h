#pragma once

#include "analytics/Model.h"
#include "editor/Button.h"
#include "editor/Dialog.h"
#include "editor/Text.h"

#include <functional>

namespace veskPluginSuite
{

/** The suite's name and version and the usage-data checkbox, which follows the consent whoever
    changes it. */
class PreferencesMenu : public Dialog, private vendrosil::analytics::Model::Listener
{
public:
    explicit PreferencesMenu(vendrosil::analytics::Model& model);
    ~PreferencesMenu() override;

    std::function<void()> onClose;

    void resized() override;

private:
    void consentChanged(vendrosil::analytics::Model& model) override;

    vendrosil::analytics::Model analyticsModel;
    TitleText title;
    IconButton closeButton;
    BodyText versionText;
    Checkbox usageDataCheckbox;
    Hyperlink privacyPolicyLink;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PreferencesMenu)
};

} // namespace veskPluginSuite
