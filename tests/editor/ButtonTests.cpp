/*
 * Tests the suite's five button kinds: the colours and fonts each takes from the styled parent,
 * hover and icon highlighting in real desktop windows, the secondary button's outline and text
 * padding, ideal-size measurement, checkbox layout and toggling, keyboard activation, and which
 * addresses a hyperlink opens. LaunchRecorder swaps the hyperlink launcher for one that only
 * records addresses, and restores the old one when destroyed. The desktop tests set the fixture's
 * look-and-feel on the button before showing it and clear it at the end of each case.
 */
#include "editor/Button.h"
#include "editor/PrivacyPolicy.h"
#include "editor/VendrosilLookAndFeel.h"

#include "tests/editor/WidgetTestSupport.h"

#include <VeskPluginSuiteBinaryData.h>

#include <limits>
#include <vector>

using namespace veskPluginSuite;
using veskTest::argbAt;

namespace
{
// Passed as the width limit so that measured text never wraps.
constexpr auto unlimitedWidth = std::numeric_limits<float>::max();
constexpr int iconColourId = vendrosil::LookAndFeel::iconColourId;

// findColour with inheritance on, so a colour set on a parent or coming from the look-and-feel
// counts just like one set on the button.
juce::uint32 colourOf(juce::Component const& c, int id) { return c.findColour(id, true).getARGB(); }
juce::uint32 background(juce::Component const& c) { return colourOf(c, juce::TextButton::buttonColourId); }
// Colour id 0 is read as the border colour; kinds without a border expect ARGB 0, a fully
// transparent colour.
juce::uint32 border(juce::Component const& c) { return colourOf(c, 0); }
juce::uint32 content(juce::Component const& c) { return colourOf(c, juce::TextButton::textColourOffId); }

// Makes a new icon on every call because setIcon takes ownership through the unique_ptr.
std::unique_ptr<vendrosil::Icon> makeCross()
{
    return std::make_unique<vendrosil::Icon>(binaryData::cross_svg, binaryData::cross_svgSize);
}

/** Keeps every test program from starting a browser, and records what would have been opened. */
struct LaunchRecorder
{
    // setLauncher returns the launcher it replaces, which is kept so the destructor can put it
    // back; recorders therefore have to be destroyed in the reverse order of their creation. The
    // lambda captures this, so the recorder must stay where it was constructed.
    LaunchRecorder()
        : previous(Hyperlink::setLauncher(
              [this](juce::URL const& url)
              {
                  // toString(true) keeps the query parameters, so the recorded address can be
                  // compared in full.
                  launched.push_back(url.toString(true));
                  return true;
              }))
    {
    }
    ~LaunchRecorder() { Hyperlink::setLauncher(previous); }

    Hyperlink::Launcher previous;
    std::vector<juce::String> launched;
};

// The fixture supplies add(), colours(), fonts() and lookAndFeel; the five buttons start
// unattached.
struct Buttons : veskTest::SuiteStyled
{
    PrimaryButton primary;
    SecondaryButton secondary;
    Hyperlink link;
    IconButton iconButton;
    Checkbox checkbox;

    // All five kinds in one list, used where each kind gets the same check.
    std::vector<Button*> all() { return {&primary, &secondary, &link, &iconButton, &checkbox}; }
};
} // namespace

TEST_F(Buttons, EachKindTakesItsSchemeColoursAndFontWhenAdded)
{
    struct Case
    {
        const char* name;
        Button& button;
        juce::uint32 background, border, content;
        juce::Font font;
    };
    const auto& c = colours();
    // A background or border of 0 means transparent; the hyperlink and icon button expect opaque
    // white content (0xFFFFFFFF) rather than a scheme colour.
    const Case cases[] = {
        {"primary", primary, c.primaryBackground.getARGB(), 0, c.primaryText.getARGB(), fonts().bodyFont},
        {"secondary", secondary, c.secondaryBackground.getARGB(), c.secondaryBorder.getARGB(),
         c.secondaryText.getARGB(), fonts().bodyFont},
        {"hyperlink", link, 0, 0, 0xFFFFFFFFu, fonts().linkFont},
        {"icon", iconButton, c.iconButtonBackground.getARGB(), 0, 0xFFFFFFFFu, fonts().bodyFont},
        {"checkbox", checkbox, 0, 0, c.labelText.getARGB(), fonts().bodyFont},
    };
    for (const auto& kind : cases)
    {
        // The values are checked right after add, so the colours and font must be applied when the
        // button joins the styled parent, not later when it is drawn.
        add(kind.button);
        EXPECT_EQ(background(kind.button), kind.background) << kind.name;
        EXPECT_EQ(border(kind.button), kind.border) << kind.name;
        EXPECT_EQ(content(kind.button), kind.content) << kind.name;
        EXPECT_EQ(kind.button.getFont(), kind.font) << kind.name;
    }
    EXPECT_TRUE(link.getFont().isUnderlined());
    EXPECT_EQ(colourOf(checkbox, iconColourId), c.labelText.getARGB());
    // An icon button that never changed state shows the look-and-feel's icon colour.
    EXPECT_FALSE(iconButton.isColourSpecified(iconColourId));
    EXPECT_EQ(colourOf(iconButton, iconColourId), c.iconNormal.getARGB());
}

// Under a plain LookAndFeel_V4 parent the buttons set no colours of their own, so every look-up
// falls through to JUCE's values and the font stays the default.
TEST(ButtonsUnderJuce, KeepJuceColoursAndDefaultFont)
{
    juce::LookAndFeel_V4 juceLookAndFeel;
    juce::Component parent;
    parent.setLookAndFeel(&juceLookAndFeel);
    PrimaryButton primary;
    SecondaryButton secondary;
    Checkbox checkbox;
    for (Button* button : std::vector<Button*>{&primary, &secondary, &checkbox})
    {
        parent.addAndMakeVisible(*button);
        EXPECT_FALSE(button->isColourSpecified(juce::TextButton::buttonColourId));
        EXPECT_FALSE(button->isColourSpecified(juce::TextButton::textColourOffId));
        EXPECT_FALSE(button->isColourSpecified(0));
        EXPECT_EQ(background(*button), juceLookAndFeel.findColour(juce::TextButton::buttonColourId).getARGB());
        EXPECT_EQ(button->getFont(), juce::Font());
    }
    EXPECT_FALSE(checkbox.isColourSpecified(iconColourId));
    // Detaches the buttons and the look-and-feel before the locals are destroyed.
    parent.removeAllChildren();
    parent.setLookAndFeel(nullptr);
}

TEST_F(Buttons, HoverColoursFollowThePointer)
{
    struct Case
    {
        const char* name;
        Button& button;
        juce::Colour normal, hovered;
    };
    const Case cases[] = {
        {"primary", primary, colours().primaryBackground, colours().primaryBackgroundHighlighted},
        {"secondary", secondary, colours().secondaryBackground, colours().secondaryBackgroundHighlighted},
        {"icon", iconButton, colours().iconButtonBackground, colours().iconButtonBackgroundHighlighted},
    };
    for (const auto& kind : cases)
    {
        kind.button.setLookAndFeel(&lookAndFeel);
        // OnDesktop shows the button at screen bounds (100, 100, 120, 40); (60, 20) is the centre
        // of the 120 by 40 button, and moveAway takes the pointer off it again.
        veskTest::OnDesktop window{kind.button, {100, 100, 120, 40}};
        EXPECT_EQ(background(kind.button), kind.normal.getARGB()) << kind.name;
        window.pointAt({60, 20});
        EXPECT_EQ(background(kind.button), kind.hovered.getARGB()) << kind.name;
        window.moveAway();
        EXPECT_EQ(background(kind.button), kind.normal.getARGB()) << kind.name;
        kind.button.setLookAndFeel(nullptr);
    }
}

TEST_F(Buttons, IconButtonIconBrightensOverTheIcon)
{
    iconButton.setIcon(makeCross());
    iconButton.setLookAndFeel(&lookAndFeel);
    veskTest::OnDesktop window{iconButton, {100, 100, 24, 24}};
    // The icon child is stretched over the whole 24 by 24 button.
    ASSERT_EQ(iconButton.getIcon()->getBounds(), juce::Rectangle<int>(0, 0, 24, 24));

    window.pointAt({12, 12}); // over the icon, which lets the pointer through to the button
    EXPECT_EQ(colourOf(iconButton, iconColourId), colours().iconHighlighted.getARGB());
    EXPECT_EQ(background(iconButton), colours().iconButtonBackgroundHighlighted.getARGB());
    window.moveAway();
    EXPECT_EQ(colourOf(iconButton, iconColourId), colours().iconNormal.getARGB());

    // The cross is drawn in that colour.
    const auto picture = veskTest::snapshot(iconButton);
    // After the pointer leaves, the pixel at the centre of the cross (12, 12) carries the normal
    // icon colour.
    EXPECT_EQ(argbAt(picture, 12, 12), colours().iconNormal.getARGB());
    iconButton.setLookAndFeel(nullptr);
}

TEST_F(Buttons, SetIconReplacesTheChildAndFitsItToTheButton)
{
    EXPECT_EQ(iconButton.getIcon(), nullptr);
    iconButton.setIcon(makeCross()); // no size yet: the icon waits for resized()
    EXPECT_EQ(iconButton.getIcon()->getBounds(), juce::Rectangle<int>());
    iconButton.setSize(24, 24);
    EXPECT_EQ(iconButton.getIcon()->getBounds(), juce::Rectangle<int>(0, 0, 24, 24));

    // A second icon replaces the first: only one child remains, and because the button already has
    // a size, the new icon gets its bounds at once.
    iconButton.setIcon(makeCross());
    EXPECT_EQ(iconButton.getNumChildComponents(), 1);
    EXPECT_EQ(iconButton.getChildComponent(0), iconButton.getIcon());
    EXPECT_EQ(iconButton.getIcon()->getBounds(), juce::Rectangle<int>(0, 0, 24, 24));
}

TEST_F(Buttons, SecondaryButtonDrawsAOnePixelOutlineAndPadsItsText)
{
    secondary.setButtonText("No");
    secondary.setSize(100, 40);
    add(secondary);
    const auto picture = veskTest::snapshot(secondary);
    const auto outline = colours().secondaryBorder.getARGB();
    const auto fill = colours().secondaryBackground.getARGB();

    // The outline is checked at the middle of each edge of the 100 by 40 picture (top, bottom,
    // left, right), with a tolerance for anti-aliasing. The next ring inward must be exactly the
    // fill colour, which proves the outline is one pixel wide.
    for (const auto& [x, y] : {std::pair{50, 0}, {50, 39}, {0, 20}, {99, 20}})
        EXPECT_TRUE(veskTest::isClose(picture.getPixelAt(x, y), juce::Colour(outline))) << x << "," << y;
    for (const auto& [x, y] : {std::pair{50, 1}, {50, 38}, {1, 20}, {98, 20}})
        EXPECT_EQ(argbAt(picture, x, y), fill) << x << "," << y;
    // The corner pixel is mostly transparent because the outline is rounded.
    EXPECT_LT(picture.getPixelAt(0, 0).getAlpha(), 0x80); // rounded corner

    // Every text pixel lies in the padded area (17, 9, 66, 22). The scan keeps clear of the
    // anti-aliased inner edge of the rounded outline.
    juce::Rectangle<int> inked;
    // Skips a 4 pixel band on every side and treats anything within 8 of the fill colour as
    // background, then takes the union of all remaining pixels.
    for (int y = 4; y < 36; ++y)
        for (int x = 4; x < 96; ++x)
            if (!veskTest::isClose(picture.getPixelAt(x, y), juce::Colour(fill), 8))
                inked = inked.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1) : inked.getUnion({x, y, 1, 1});
    ASSERT_FALSE(inked.isEmpty());
    // The area is 17 in from the left and right (17 + 66 = 83, 100 - 83 = 17) and 9 in from the
    // top and bottom (9 + 22 = 31, 40 - 31 = 9), that is, padding of 16 and 8 plus the one pixel
    // outline.
    EXPECT_TRUE(juce::Rectangle<int>(17, 9, 66, 22).contains(inked)) << inked.toString();
}

TEST_F(Buttons, IdealSizeFitsTheTextOnOneLinePlusPaddingAndBorder)
{
    struct Case
    {
        const char* name;
        Button& button;
        float horizontal, vertical;
    };
    // Extra room per kind: primary has padding of 16 on each side and 8 above and below (32, 16);
    // secondary adds one pixel of outline per side (34, 18); hyperlink has none.
    const Case cases[] = {{"primary", primary, 32, 16}, {"secondary", secondary, 34, 18}, {"hyperlink", link, 0, 0}};
    for (const auto& kind : cases)
    {
        kind.button.setButtonText("Share with Vendrosil");
        add(kind.button);
        const auto text = makeUnjustifiedText(kind.button, unlimitedWidth);
        // For example, text 123.4 wide in a primary button gives an ideal width of ceil(155.4) =
        // 156.
        EXPECT_EQ(idealWidth(kind.button), std::ceil(text.getWidth() + kind.horizontal)) << kind.name;
        EXPECT_EQ(idealHeight(kind.button, unlimitedWidth), std::ceil(text.getHeight() + kind.vertical)) << kind.name;

        // At its ideal size the text is not wrapped.
        const auto room = idealWidth(kind.button) - kind.horizontal;
        EXPECT_EQ(makeText(kind.button, room).getNumLines(), 1) << kind.name;
    }
    // Drawing keeps the button's justification; measuring lays out from the top left.
    EXPECT_EQ(makeAttributedString(primary).getJustification(), juce::Justification::centred);
}

TEST_F(Buttons, CheckboxLaysItsCheckAndTextOnOneLine)
{
    checkbox.setButtonText("Share anonymous usage data with Vendrosil");
    add(checkbox);
    checkbox.setSize(300, 20);

    // The check size follows the button height of 20. The text starts after the check plus the
    // default gap of 8 (x = 28), is 300 - 28 = 272 wide, and is centred vertically: a 14 pixel
    // font gives y = 3 and a height of 17.
    EXPECT_EQ(checkbox.getCheckSize(), 20.0f);
    EXPECT_EQ(checkbox.getUncheckedIcon().getBounds(), juce::Rectangle<int>(0, 0, 20, 20));
    EXPECT_EQ(checkbox.getCheckedIcon().getBounds(), juce::Rectangle<int>(0, 0, 20, 20));
    const auto fontHeight = fonts().bodyFont.getHeight();
    EXPECT_EQ(checkbox.getTextBounds(),
              juce::Rectangle<float>(28.0f, (20.0f - fontHeight) / 2.0f, 272.0f, 20.0f - (20.0f - fontHeight) / 2.0f));

    const auto text = makeUnjustifiedText(checkbox, unlimitedWidth);
    // Ideal width is check 20 + gap 8 + the rounded-up text width; ideal height is the larger of
    // the check size and the text height.
    EXPECT_EQ(idealWidth(checkbox), std::ceil(20.0f + 8.0f + std::ceil(text.getWidth())));
    EXPECT_EQ(idealHeight(checkbox, unlimitedWidth), std::max(20.0f, std::ceil(text.getHeight())));

    checkbox.setGap(12.0f);
    // With a 12 pixel gap the text starts at 20 + 12 = 32.
    EXPECT_EQ(checkbox.getTextBounds().getX(), 32.0f);
}

TEST_F(Buttons, CheckboxTogglesBeforeItsClickReactionAndSwapsIcons)
{
    std::vector<bool> seenInClick;
    // Records the toggle state seen inside onClick, which proves the state flips before the click
    // reaction runs.
    checkbox.onClick = [&] { seenInClick.push_back(checkbox.getToggleState()); };
    checkbox.setLookAndFeel(&lookAndFeel);
    veskTest::OnDesktop window{checkbox, {100, 100, 300, 20}};

    // A click on the check at (10, 10) and a click on the text at (150, 10) both toggle the
    // checkbox.
    window.clickAt({10, 10});
    EXPECT_EQ(seenInClick, std::vector<bool>{true});
    EXPECT_TRUE(checkbox.getCheckedIcon().isVisible());
    EXPECT_FALSE(checkbox.getUncheckedIcon().isVisible());

    window.clickAt({150, 10});
    EXPECT_EQ(seenInClick, (std::vector<bool>{true, false}));
    EXPECT_FALSE(checkbox.getCheckedIcon().isVisible());
    EXPECT_TRUE(checkbox.getUncheckedIcon().isVisible());

    // An owner setting the state quietly swaps the icons without a click reaction.
    checkbox.setToggleState(true, juce::dontSendNotification);
    EXPECT_TRUE(checkbox.getCheckedIcon().isVisible());
    EXPECT_EQ(seenInClick.size(), 2u);
    checkbox.setLookAndFeel(nullptr);
}

TEST_F(Buttons, ReturnAndSpaceClickEachKindOnce)
{
    // Without the recorder, each key press on the hyperlink would open the privacy policy in a
    // browser; with it, return and space together give exactly 2 recorded launches.
    const LaunchRecorder noBrowser;
    link.setUrl(getPrivacyPolicyUrl());
    iconButton.setIcon(makeCross());
    for (auto* button : all())
    {
        int clicks = 0;
        button->onClick = [&clicks] { ++clicks; };
        button->setLookAndFeel(&lookAndFeel);
        veskTest::OnDesktop window{*button, {100, 100, 200, 30}};

        for (const auto key : {juce::KeyPress::returnKey, juce::KeyPress::spaceKey})
        {
            clicks = 0;
            // pressKey reports whether the key was handled; the click is counted only after posted
            // messages are delivered, so a click reaction that arrives asynchronously still
            // counts.
            EXPECT_TRUE(window.pressKey(juce::KeyPress(key)));
            veskTest::deliverPostedMessages();
            EXPECT_EQ(clicks, 1) << button->getName() << " key " << key;
        }
        button->onClick = nullptr;
        button->setLookAndFeel(nullptr);
    }
    EXPECT_EQ(checkbox.getToggleState(), false); // toggled twice
    EXPECT_EQ(noBrowser.launched.size(), 2u);
}

// Only https addresses open, and only if they are well formed and contain no quote, backtick,
// backslash or space; http, file, plain text and empty addresses never open. The pointing-hand
// cursor depends only on the address being well formed, so it also shows for addresses that are
// refused.
TEST(HyperlinkAddress, OpensOnlyWellFormedSafeHttpsAddresses)
{
    struct Case
    {
        const char* address;
        bool opens;
    };
    const Case cases[] = {
        {"https://vendrosil.example/privacy-policy", true},
        {"https://www.vendrosil.example:8443/privacy-policy?lang=en#top", true},
        {"http://vendrosil.example/privacy-policy", false},
        {"file:///etc/passwd", false},
        {"https://vendrosil.example/\"$(touch /tmp/x)\"", false},
        {"https://vendrosil.example/`id`", false},
        {"https://vendrosil.example/a\\b", false},
        {"https://vendrosil.example/a b", false},
        {"not an address", false},
        {"", false},
    };
    LaunchRecorder recorder;
    Hyperlink link;
    const juce::MouseCursor pointingHand{juce::MouseCursor::PointingHandCursor};
    for (const auto& c : cases)
    {
        // Cleared per case, so that each case's count covers only its own click.
        recorder.launched.clear();
        const juce::URL url{c.address};
        link.setUrl(url);
        link.triggerClick();
        veskTest::deliverPostedMessages();
        EXPECT_EQ(recorder.launched.size(), c.opens ? 1u : 0u) << c.address;
        EXPECT_EQ(Hyperlink::isSafeToLaunch(url), c.opens) << c.address;
        EXPECT_EQ(link.getMouseCursor() == pointingHand, url.isWellFormed()) << c.address;
        if (c.opens)
        {
            EXPECT_EQ(recorder.launched.front(), url.toString(true));
        }
    }
}

TEST(HyperlinkAddress, PrivacyPolicyIsAnHttpsPageOfTheVendorSite)
{
    const auto url = getPrivacyPolicyUrl();
    EXPECT_EQ(url.getScheme(), "https");
    EXPECT_EQ(url.getSubPath(), "privacy-policy");
    EXPECT_TRUE(url.isWellFormed());
    EXPECT_TRUE(Hyperlink::isSafeToLaunch(url));
}
