#pragma once

#include "analytics/AnalyticsController.h"
#include "analytics/Model.h"
#include "editor/AnalyticsConsentForm.h"
#include "editor/Button.h"
#include "editor/HostInput.h"
#include "editor/IgnoredComponent.h"
#include "editor/PreferencesMenu.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

namespace veskPluginSuite
{

class PluginFilter;

/** The maker's logo, black parts and all; the header recolours it. */
std::unique_ptr<juce::Drawable> createVendrosilLogo();

/** Dims whatever lies under it and, while visible, takes the clicks meant for it. */
class Overlay : public vendrosil::IgnoredComponent
{
public:
    void paint(juce::Graphics& g) override;
};

/** Base of every plug-in editor of the suite.

    The frame owns everything both editors share: the black border, the header with the logo and the
    preferences button, the background picture, the slot for the plug-in's panel, the dimming overlay,
    the consent form and the preferences dialog, the 30 Hz metering timer and the analytics session
    that runs while the editor is on screen. A derived editor sets its picture and its panel in its
    constructor and implements meteringTimerCallback(). Message thread only.

    Hosts build editors that are never shown (JUCE's client asks whether one exists by building it),
    so nothing here may start a session or send anything until the editor really shows.
*/
class PluginEditor : public juce::AudioProcessorEditor,
                     private juce::Timer,
                     private vendrosil::analytics::Model::Listener
{
public:
    /** The strip along the top: the logo at the left, the preferences button at the right. */
    class Header : public vendrosil::IgnoredComponent
    {
    public:
        Header();
        ~Header() override;

        std::function<void()> onPreferencesClicked;

        IconButton& getPreferencesButton() noexcept { return preferencesButton; }
        juce::Drawable* getLogo() const noexcept { return logo.get(); }

        void parentHierarchyChanged() override;
        void lookAndFeelChanged() override;
        void resized() override;

    private:
        void recolourLogo();

        std::unique_ptr<juce::Drawable> logo;
        IconButton preferencesButton;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Header)
    };

    explicit PluginEditor(PluginFilter& filterToUse);
    ~PluginEditor() override;

    /** Shows the picture behind the panel and sizes the editor to it: the picture holds scale
        pixels per editor pixel, and the border goes around it. */
    void setBackgroundImage(const juce::Image& picture, double scaleToUse);
    /** Sizes the editor again from the current picture and scale. */
    void updateSize();

    /** Takes the plug-in's panel; a previous one is deleted. */
    void setMainControls(std::unique_ptr<juce::Component> panel);
    juce::Component* getMainControls() const noexcept { return mainControls.get(); }

    virtual juce::String getVersion() const;

    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void focusOfChildComponentChanged(FocusChangeType cause) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

protected:
    /** Called 30 times a second while the editor is on screen: the derived editor updates its
        panel's meters. */
    virtual void meteringTimerCallback() = 0;

    PluginFilter& getFilter() const noexcept { return filter; }

private:
    void timerCallback() override;
    void consentChanged(vendrosil::analytics::Model& model) override;

    void openPreferences();
    void closePreferences();
    void updateActiveView();
    void updateActiveView(bool editorHeldFocus);
    void showingStatusPossiblyChanged();
    juce::Rectangle<int> getContentBounds() const;

    PluginFilter& filter;
    std::unique_ptr<juce::LookAndFeel> lookAndFeel;
    vendrosil::analytics::Model analyticsModel;
    std::unique_ptr<AnalyticsController::Session> analyticsSession;
    juce::BorderSize<int> border{40, 15, 15, 15};
    juce::ImageComponent background;
    double scale = 2.0;
    std::unique_ptr<juce::Component> mainControls;
    Overlay overlay;
    AnalyticsConsentForm consentForm;
    std::unique_ptr<Header> header;
    PreferencesMenu preferencesMenu;
    ClickedControlFocus clickedControlFocus{*this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PluginEditor)
};

/** A plug-in's editor: the frame with the plug-in's picture (drawn at twice the editor's size) and
    a panel of type Panel built on the filter, whose updateMeters() the metering timer calls. */
template<typename Panel>
class PanelEditor : public PluginEditor
{
public:
    PanelEditor(PluginFilter& filterToEdit, const void* pictureData, int pictureSize) : PluginEditor(filterToEdit)
    {
        setBackgroundImage(juce::ImageFileFormat::loadFrom(pictureData, static_cast<size_t>(pictureSize)), 2.0);
        setMainControls(std::make_unique<Panel>(filterToEdit));
    }

private:
    void meteringTimerCallback() override
    {
        // A derived editor may have installed some other panel, or none.
        if (auto* panel = dynamic_cast<Panel*>(getMainControls()))
            panel->updateMeters();
    }
};

} // namespace veskPluginSuite
