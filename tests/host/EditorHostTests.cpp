// Editors in real windows through the hosted bundles: what a user sees and what input reaches.

#include "tests/host/EditorWindow.h"
#include "tests/host/TestHost.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

using namespace vesk::testing;

namespace
{
juce::File tickingBundle() { return juce::File{VESK_TICKING_EDITOR_BUNDLE}; }

// The fixture's patch that changes colour at every timer tick, in editor pixels.
const juce::Rectangle<int> tickArea{20, 20, 80, 80};

// Whether the editor's timer still runs: its tick patch changes within half a second.
bool keepsTicking(const EditorWindow& window, const Screen& screen)
{
    const auto before = window.capture(screen);
    return pumpUntil([&] { return countChangedPixels(before, window.capture(screen), tickArea) > 0; }, 500);
}
} // namespace

TEST(EditorWindowTest, ShowsTheHostedEditorAndDeliversClicks)
{
    Screen screen;
    ASSERT_TRUE(screen.isOpen());
    auto instance = loadPlugin(tickingBundle());
    ASSERT_NE(instance, nullptr);

    EditorWindow window{*instance};
    ASSERT_TRUE(window.hasEditor());
    EXPECT_EQ(window.screenBounds().getWidth(), 918);
    EXPECT_EQ(window.screenBounds().getHeight(), 339);
    EXPECT_TRUE(keepsTicking(window, screen));

    const auto before = window.capture(screen);
    saveScreenshot(before, "ticking-editor-before-click");
    const juce::Point<int> background{200, 100};
    screen.click(window.toScreen(background));
    ASSERT_TRUE(pumpUntil([&] { return window.capture(screen).getPixelAt(200, 100) == juce::Colours::white; }, 1000));
    saveScreenshot(window.capture(screen), "ticking-editor-after-click");

    // The click gave the editor the keyboard focus: two key presses grow its bar to 20 pixels.
    screen.pressKey(XK_Tab);
    screen.pressKey(XK_Up);
    EXPECT_TRUE(pumpUntil([&] { return window.capture(screen).getPixelAt(135, 25) == juce::Colours::blue; }, 1000));
    EXPECT_NE(window.capture(screen).getPixelAt(145, 25), juce::Colours::blue);
    saveScreenshot(window.capture(screen), "ticking-editor-after-keys");
}

// Two editors of one bundle, one closed: the other must stay alive (timers, input). JUCE 7.0.5's
// client on Linux drops the whole shared host run loop when one of them goes.
TEST(EditorWindowTest, AnEditorKeepsRunningWhenAnotherEditorOfItsBundleCloses)
{
    Screen screen;
    auto first = loadPlugin(tickingBundle());
    auto second = loadPlugin(tickingBundle());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    auto firstWindow = std::make_unique<EditorWindow>(*first, juce::Point<int>{40, 40});
    EditorWindow secondWindow{*second, {40, 300}};
    ASSERT_TRUE(keepsTicking(*firstWindow, screen));
    ASSERT_TRUE(keepsTicking(secondWindow, screen));

    firstWindow.reset();
    pumpUntil([] { return false; }, 200);

    EXPECT_TRUE(keepsTicking(secondWindow, screen));
    screen.click(secondWindow.toScreen({200, 100}));
    EXPECT_TRUE(
        pumpUntil([&] { return secondWindow.capture(screen).getPixelAt(200, 100) == juce::Colours::white; }, 1000));
}
