#pragma once

// A plug-in built on the editor frame with a small panel of its own, and ways to reach what a
// person sees in it: children by type, buttons by their text, pixels of a rendering.

#include "analytics/Directories.h"
#include "editor/PluginEditor.h"
#include "shell/PluginFilter.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace veskPluginSuite::test
{

/** A picture whose pixels say where they are, so a misplaced background shows. */
inline juce::Image makePicture(int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};

    juce::Image picture{juce::Image::ARGB, width, height, true};
    juce::Graphics g{picture};
    g.setGradientFill(juce::ColourGradient{juce::Colour(0xff1d3557), 0.0f, 0.0f, juce::Colour(0xff457b9d), float(width),
                                           float(height), false});
    g.fillAll();
    return picture;
}

/** Stands in for a plug-in's panel: one focusable control and a meter counter. */
class TestPanel : public juce::Component
{
public:
    explicit TestPanel(bool* deletedFlag = nullptr) : deleted(deletedFlag)
    {
        knob.setWantsKeyboardFocus(true);
        knob.setButtonText("knob");
        addAndMakeVisible(knob);
    }

    ~TestPanel() override
    {
        if (deleted != nullptr)
            *deleted = true;
    }

    void resized() override { knob.setBounds(20, 20, 60, 30); }
    void paint(juce::Graphics& g) override
    {
        g.setColour(juce::Colours::orange);
        g.drawRect(getLocalBounds(), 2);
    }

    void updateMeters() { ++meterUpdates; }

    juce::TextButton knob;
    int meterUpdates = 0;

private:
    bool* deleted;
};

/** A plug-in editor as the two real ones are made: picture first, then the panel. */
class TestEditor : public PluginEditor
{
public:
    struct Options
    {
        bool withPicture = true;
        bool withPanel = true;
        int pictureWidth = 1776;
        int pictureHeight = 568;
    };

    explicit TestEditor(PluginFilter& filterToUse) : TestEditor(filterToUse, Options{}) {}

    TestEditor(PluginFilter& filterToUse, Options options) : PluginEditor(filterToUse)
    {
        if (options.withPicture)
            setBackgroundImage(makePicture(options.pictureWidth, options.pictureHeight), 2.0);

        if (options.withPanel)
            setMainControls(std::make_unique<TestPanel>());
    }

    int meterCallbacks = 0;

private:
    void meteringTimerCallback() override
    {
        ++meterCallbacks;

        if (auto* panel = dynamic_cast<TestPanel*>(getMainControls()))
            panel->updateMeters();
    }
};

inline std::unique_ptr<PluginFilter> makeFilter()
{
    return std::make_unique<PluginFilter>(
        juce::AudioProcessorValueTreeState::ParameterLayout{},
        [](PluginFilter&) -> std::unique_ptr<AudioProcessor> { return nullptr; },
        [](PluginFilter& filter) -> std::unique_ptr<PluginEditor> { return std::make_unique<TestEditor>(filter); });
}

/** The direct children of a component that are of type T, in stacking order from the bottom. */
template<typename T>
std::vector<T*> childrenOfType(const juce::Component& parent)
{
    std::vector<T*> found;

    for (auto* child : parent.getChildren())
        if (auto* typed = dynamic_cast<T*>(child))
            found.push_back(typed);

    return found;
}

template<typename T>
T& onlyChild(const juce::Component& parent)
{
    const auto found = childrenOfType<T>(parent);
    EXPECT_EQ(found.size(), 1u);
    if (found.empty())
        throw std::runtime_error("missing child");
    return *found.front();
}

/** The first button anywhere below parent whose text or title is the given text. */
inline juce::Button* findButton(const juce::Component& parent, const juce::String& text)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* button = dynamic_cast<juce::Button*>(child))
            if (button->getButtonText() == text || button->getTitle() == text)
                return button;

        if (auto* below = findButton(*child, text))
            return below;
    }

    return nullptr;
}

/** The frame's parts, found the way a person sees them. */
struct FrameParts
{
    explicit FrameParts(PluginEditor& e)
        : editor(e), overlay(onlyChild<Overlay>(e)), consentForm(onlyChild<AnalyticsConsentForm>(e)),
          header(onlyChild<PluginEditor::Header>(e)), preferences(onlyChild<PreferencesMenu>(e))
    {
    }

    juce::Button& preferencesButton() const { return header.getPreferencesButton(); }
    juce::Button& button(const juce::Component& inside, const juce::String& text) const
    {
        auto* found = findButton(inside, text);
        EXPECT_NE(found, nullptr) << text;
        if (found == nullptr)
            throw std::runtime_error("missing button");
        return *found;
    }

    PluginEditor& editor;
    Overlay& overlay;
    AnalyticsConsentForm& consentForm;
    PluginEditor::Header& header;
    PreferencesMenu& preferences;
};

/** Runs the message loop, as a host's would, until the condition holds or time runs out. */
inline bool pumpUntil(const std::function<bool()>& condition, int timeoutMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + juce::uint32(timeoutMilliseconds);

    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    }

    return true;
}

inline void pump(int milliseconds)
{
    pumpUntil([] { return false; }, milliseconds);
}

/** A click as the button gets it from the mouse or the keyboard: delivered through the message loop. */
inline void click(juce::Button& button)
{
    button.triggerClick();
    pump(30);
}

/** A window on the (virtual) screen that holds an editor, as JUCE's client puts one into a host's
    window. */
class HostWindow : public juce::Component
{
public:
    HostWindow()
    {
        setSize(1000, 400);
        setVisible(true);
        addToDesktop(0);
    }

    ~HostWindow() override
    {
        removeAllChildren();
        removeFromDesktop();
    }

    void show(juce::Component& editor)
    {
        editor.setVisible(true);
        addChildComponent(editor);
    }
};

inline juce::Image render(juce::Component& component)
{
    return component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f);
}

/** Where the test programs may leave pictures for a person to look at. */
inline juce::File pictureFolder()
{
    const juce::File folder{VESK_PICTURE_DIR};
    folder.createDirectory();
    return folder;
}

inline void writePicture(const juce::Image& picture, const juce::String& name)
{
    const auto file = pictureFolder().getChildFile(name);
    file.deleteFile();
    juce::FileOutputStream stream{file};
    juce::PNGImageFormat png;
    EXPECT_TRUE(stream.openedOk() && png.writeImageToStream(picture, stream)) << file.getFullPathName();
}

/** Every test starts from no analytics files: an unanswered consent. */
class FrameTest : public ::testing::Test
{
protected:
    void SetUp() override { vendrosil::getUserAnalyticsDirectory().deleteRecursively(); }
    void TearDown() override { vendrosil::getUserAnalyticsDirectory().deleteRecursively(); }
};

} // namespace veskPluginSuite::test
