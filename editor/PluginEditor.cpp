#include "editor/PluginEditor.h"

#include "editor/Icon.h"
#include "editor/LookAndFeel.h"
#include "shell/PluginFilter.h"
#include "shell/PluginIdentity.h"

#include <VeskPluginSuiteBinaryData.h>

namespace veskPluginSuite
{

namespace
{
constexpr int preferencesWidth = 400;
constexpr int preferencesHeight = 200;
constexpr int consentFormWidth = 482;
constexpr int consentFormHeight = 270;

bool isUnanswered(const vendrosil::analytics::Model& model)
{
    return model.getConsent() == vendrosil::analytics::Model::unanswered;
}
} // namespace

std::unique_ptr<juce::Drawable> createVendrosilLogo()
{
    const auto text =
        juce::String::createStringFromData(binaryData::vendrosillogo_svg, binaryData::vendrosillogo_svgSize);
    const auto svg = juce::parseXML(text);

    if (svg == nullptr)
        return {};

    return juce::Drawable::createFromSVG(*svg);
}

void Overlay::paint(juce::Graphics& g)
{
    if (auto* suite = dynamic_cast<LookAndFeel*>(&getLookAndFeel()))
        g.fillAll(suite->getColours().overlayFill);
}

//==============================================================================
PluginEditor::Header::Header() : logo(createVendrosilLogo())
{
    if (logo != nullptr)
        addAndMakeVisible(*logo);

    preferencesButton.setIcon(std::make_unique<vendrosil::Icon>(binaryData::cog_svg, binaryData::cog_svgSize));
    preferencesButton.setTitle("Preferences");
    preferencesButton.onClick = [this]
    {
        // A copy, so the callback may replace itself while it runs.
        if (auto callback = onPreferencesClicked)
            callback();
    };
    addAndMakeVisible(preferencesButton);
}

PluginEditor::Header::~Header() = default;

void PluginEditor::Header::parentHierarchyChanged() { recolourLogo(); }

void PluginEditor::Header::lookAndFeelChanged() { recolourLogo(); }

void PluginEditor::Header::recolourLogo()
{
    if (logo == nullptr)
        return;

    if (auto* suite = dynamic_cast<LookAndFeel*>(&getLookAndFeel()))
        logo->replaceColour(juce::Colours::black, suite->getColours().iconNormal);
}

void PluginEditor::Header::resized()
{
    auto area = getLocalBounds().reduced(15, 5);
    preferencesButton.setBounds(area.removeFromRight(juce::jmin(area.getWidth(), area.getHeight())));

    area.removeFromTop(3);
    area.removeFromBottom(4);

    if (logo == nullptr)
        return;

    // The drawable keeps the bounds of its own content and is only transformed into the area:
    // moving its bounds there as well would shift the picture by the area's position a second time.
    logo->setVisible(!area.isEmpty());
    logo->setTransformToFit(area.toFloat(), juce::RectanglePlacement::xLeft);
}

//==============================================================================
PluginEditor::PluginEditor(PluginFilter& filterToUse)
    : juce::AudioProcessorEditor(filterToUse), filter(filterToUse), lookAndFeel(std::make_unique<LookAndFeel>()),
      analyticsModel(filter.getPluginState().getAnalytics()), header(std::make_unique<Header>()),
      preferencesMenu(analyticsModel)
{
    setLookAndFeel(lookAndFeel.get());

    background.setAccessible(false);
    background.setWantsKeyboardFocus(false);
    addAndMakeVisible(background);

    addChildComponent(overlay);

    consentForm.onConsent = [this](vendrosil::analytics::Model::Consent consent)
    { analyticsModel.setConsent(consent); };
    addChildComponent(consentForm);
    consentForm.setVisible(isUnanswered(analyticsModel));

    header->onPreferencesClicked = [this] { openPreferences(); };
    addAndMakeVisible(*header);

    preferencesMenu.onClose = [this] { closePreferences(); };
    addChildComponent(preferencesMenu);

    updateActiveView();

    setFocusContainerType(juce::Component::FocusContainerType::keyboardFocusContainer);
    setWantsKeyboardFocus(false);

    startTimerHz(30);

    analyticsModel.addListener(*this);
}

PluginEditor::~PluginEditor()
{
    stopTimer();
    setLookAndFeel(nullptr);
}

void PluginEditor::setBackgroundImage(const juce::Image& picture, double scaleToUse)
{
    background.setImage(picture);
    scale = scaleToUse;
    updateSize();
}

void PluginEditor::updateSize()
{
    const auto picture = background.getImage();
    // A scale that is not positive would give no finite size: the picture is then taken 1:1.
    const double divisor = scale > 0.0 ? scale : 1.0;

    setSize(border.getLeftAndRight() + juce::roundToInt(picture.getWidth() / divisor),
            border.getTopAndBottom() + juce::roundToInt(picture.getHeight() / divisor));
}

void PluginEditor::setMainControls(std::unique_ptr<juce::Component> panel)
{
    mainControls = std::move(panel);

    if (mainControls != nullptr)
    {
        addAndMakeVisible(*mainControls);
        mainControls->toBehind(&overlay);
    }

    updateActiveView();

    if (getWidth() > 0 && getHeight() > 0)
        resized();
}

juce::String PluginEditor::getVersion() const { return vendrosil::getProjectVersion(); }

void PluginEditor::visibilityChanged() { showingStatusPossiblyChanged(); }

void PluginEditor::parentHierarchyChanged()
{
    showingStatusPossiblyChanged();
    // A press lost with an earlier editor's window must not go on in this one.
    if (getPeer() != nullptr)
        endLostPress(*this);
}

void PluginEditor::focusOfChildComponentChanged(FocusChangeType)
{
    if (hasKeyboardFocus(true))
        clickedControlFocus.keyboardFocusArrived();
}

void PluginEditor::paint(juce::Graphics& g) { g.fillAll(juce::Colours::black); }

juce::Rectangle<int> PluginEditor::getContentBounds() const { return border.subtractedFrom(getLocalBounds()); }

void PluginEditor::resized()
{
    const auto bounds = getLocalBounds();
    overlay.setBounds(bounds);

    const auto content = getContentBounds();
    background.setBounds(content);

    if (mainControls != nullptr)
        mainControls->setBounds(content);

    header->setBounds(bounds.withHeight(juce::jmin(border.getTop(), bounds.getHeight())));

    preferencesMenu.centreWithSize(preferencesWidth, preferencesHeight);
    consentForm.centreWithSize(consentFormWidth, consentFormHeight);
}

void PluginEditor::timerCallback()
{
    // Only a window in a host has a peer; then this runs on the host's thread, as input does.
    if (getPeer() != nullptr)
        endLostPress(*this);

    // Until a host window takes the editor, JUCE on Linux runs this timer on a thread of its own
    // while the host's thread may replace the processor that the meters read. Off screen there is
    // nothing to show, so the meters are read only while the editor shows.
    if (isShowing())
        meteringTimerCallback();
}

void PluginEditor::consentChanged(vendrosil::analytics::Model& model)
{
    // Asked before the form changes: hiding a form that holds the focus moves it elsewhere.
    const bool editorHeldFocus = hasKeyboardFocus(true);
    consentForm.setVisible(isUnanswered(model));
    updateActiveView(editorHeldFocus);
}

void PluginEditor::openPreferences()
{
    preferencesMenu.setVisible(true);

    if (preferencesMenu.isShowing())
        preferencesMenu.grabKeyboardFocus();

    updateActiveView();
}

void PluginEditor::closePreferences()
{
    preferencesMenu.setVisible(false);
    header->getPreferencesButton().grabKeyboardFocus();
    updateActiveView();
}

void PluginEditor::updateActiveView() { updateActiveView(hasKeyboardFocus(true)); }

void PluginEditor::updateActiveView(bool editorHeldFocus)
{
    consentForm.setVisible(!preferencesMenu.isVisible() && isUnanswered(analyticsModel));
    overlay.setVisible(consentForm.isVisible() || preferencesMenu.isVisible());

    juce::Component* const dialog = preferencesMenu.isVisible() ? static_cast<juce::Component*>(&preferencesMenu)
                                    : consentForm.isVisible()   ? static_cast<juce::Component*>(&consentForm)
                                                                : nullptr;

    if (mainControls != nullptr)
    {
        // Disabled, the panel under a dialog drops the focus and leaves the Tab order, so no key
        // reaches a knob the user cannot see.
        mainControls->setAccessible(dialog == nullptr);
        mainControls->setEnabled(dialog == nullptr);
    }

    // Taking the focus in an editor that does not hold it would take the keyboard away from the
    // host (a consent change from another instance arrives here too).
    if (!editorHeldFocus)
        return;

    if (dialog != nullptr)
    {
        if (!dialog->hasKeyboardFocus(true) && dialog->isShowing())
            dialog->grabKeyboardFocus();
    }
    else if (mainControls != nullptr && mainControls->isShowing())
    {
        mainControls->grabKeyboardFocus();
    }
}

void PluginEditor::showingStatusPossiblyChanged()
{
    if (isShowing() && analyticsSession == nullptr)
        analyticsSession = filter.getAnalyticsController().createSession();

    if (!isShowing())
        analyticsSession.reset();
}

} // namespace veskPluginSuite
