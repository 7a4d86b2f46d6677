/*
 * Tests of the editor frame's size, layout, stacking order, dialog states, drawing, metering timer
 * and keyboard focus. Each test builds a filter and a TestEditor, finds the frame's parts through
 * FrameParts, and acts the way a user or host would: clicks delivered through the message loop, a
 * stored consent, a host window. A dialog state is read as four flags: whether the form, overlay
 * and preferences show, and whether the panel is accessible. The EditorFrame fixture clears the
 * analytics directory before and after each test, so every filter starts with an unanswered
 * consent.
 */
#include "editor/LookAndFeel.h"
#include "tests/editor/FrameTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace veskPluginSuite::test
{
namespace
{

using vendrosil::analytics::Model;

// Writes the answer through the filter's analytics model, as an answer stored by another instance
// would arrive, rather than through the form or the checkbox.
void setStoredConsent(PluginFilter& filter, Model::Consent consent)
{
    filter.getPluginState().getAnalytics().setConsent(consent);
}

// Only fully opaque black counts, so a translucent or premultiplied dark pixel is not taken for
// the logo's black.
bool isBlack(juce::Colour colour) { return colour.getARGB() == 0xff000000; }

using EditorFrame = FrameTest;

// The content is the picture divided by its scale, rounded half to even, plus a fixed frame of 15
// pixels on each side and 40 above and 15 below.
TEST_F(EditorFrame, TheSizeFollowsThePictureAndItsScaleWithHalvesToEven)
{
    struct Case
    {
        int pictureWidth, pictureHeight;
        int editorWidth, editorHeight;
    };

    // Worked case: 1776 / 2 = 888 and 888 + 30 = 918; 568 / 2 = 284 and 284 + 40 + 15 = 339. With
    // no picture only the 30 x 55 frame is left.
    const std::vector<Case> cases{
        {1776, 568, 918, 339}, // both plug-ins' pictures
        {901, 301, 480, 205},  // 450.5 and 150.5 round down to even
        {903, 303, 482, 207},  // 451.5 and 151.5 round up to even
        {0, 0, 30, 55},        // no picture: the border alone
    };

    const auto filter = makeFilter();

    for (const auto& c : cases)
    {
        TestEditor editor{*filter, {true, true, c.pictureWidth, c.pictureHeight}};
        EXPECT_EQ(editor.getWidth(), c.editorWidth) << c.pictureWidth << " x " << c.pictureHeight;
        EXPECT_EQ(editor.getHeight(), c.editorHeight) << c.pictureWidth << " x " << c.pictureHeight;

        // Shrinking by hand first shows that updateSize() recomputes from the picture and does not
        // keep the current bounds.
        editor.setSize(10, 10);
        editor.updateSize();
        EXPECT_EQ(editor.getBounds(), juce::Rectangle<int>(0, 0, c.editorWidth, c.editorHeight))
            << "updateSize() applies the same rule again";
    }

    // A scale that is not positive would give no finite size; the picture is taken as it is.
    TestEditor editor{*filter};
    // With these scales the 100 x 50 picture is used unscaled: 100 + 30 = 130 wide and 50 + 55 =
    // 105 high.
    for (const double scale : {0.0, -2.0})
    {
        editor.setBackgroundImage(makePicture(100, 50), scale);
        EXPECT_EQ(editor.getBounds(), juce::Rectangle<int>(0, 0, 130, 105)) << "scale " << scale;
    }
}

TEST_F(EditorFrame, LaysOutContentHeaderAndDialogsAroundThePanel)
{
    const auto filter = makeFilter();
    TestEditor editor{*filter};
    const FrameParts parts{editor};

    // The default 1776 x 568 picture at scale 2, so all the rectangles below are in that 918 x 339
    // editor.
    ASSERT_EQ(editor.getBounds(), juce::Rectangle<int>(0, 0, 918, 339));

    // The background picture and the panel share the area inside the frame: 15 in from the left,
    // under the 40-pixel header, 888 x 284.
    const juce::Rectangle<int> content{15, 40, 888, 284};
    EXPECT_EQ(onlyChild<juce::ImageComponent>(editor).getBounds(), content);
    ASSERT_NE(editor.getMainControls(), nullptr);
    EXPECT_EQ(editor.getMainControls()->getBounds(), content);
    EXPECT_EQ(parts.header.getBounds(), juce::Rectangle<int>(0, 0, 918, 40));
    EXPECT_EQ(parts.overlay.getBounds(), editor.getLocalBounds());
    // Both dialogs are centred in the whole editor, with halves rounded down: (918 - 400) / 2 =
    // 259 and (339 - 200) / 2 = 69.5, giving 69. The form gives 218 and 34 the same way.
    EXPECT_EQ(parts.preferences.getBounds(), juce::Rectangle<int>(259, 69, 400, 200));
    EXPECT_EQ(parts.consentForm.getBounds(), juce::Rectangle<int>(218, 34, 482, 270))
        << "the form's top rows lie under the header";

    // The cog is a square as high as the header less 5 above and below, and it ends 15 from the
    // right edge: 918 - 15 - 30 = 873.
    EXPECT_EQ(parts.preferencesButton().getBounds(), juce::Rectangle<int>(873, 5, 30, 30));
    EXPECT_EQ(parts.preferencesButton().getTitle(), "Preferences");
}

TEST_F(EditorFrame, StacksPanelBetweenBackgroundAndDialogsWithPreferencesOnTop)
{
    const auto filter = makeFilter();
    TestEditor editor{*filter};
    const FrameParts parts{editor};

    // From the bottom: background, panel, overlay, form, header, preferences. Because the header
    // lies above the form, it covers the form's top rows and stays undimmed, and preferences
    // covers everything.
    const std::vector<juce::Component*> expected{&onlyChild<juce::ImageComponent>(editor),
                                                 editor.getMainControls(),
                                                 &parts.overlay,
                                                 &parts.consentForm,
                                                 &parts.header,
                                                 &parts.preferences};
    const std::vector<juce::Component*> actual(editor.getChildren().begin(), editor.getChildren().end());
    EXPECT_EQ(actual, expected);

    // A new panel takes the old one's place in the stack.
    editor.setMainControls(std::make_unique<TestPanel>());
    EXPECT_EQ(editor.getIndexOfChildComponent(editor.getMainControls()), 1);
    EXPECT_EQ(editor.getNumChildComponents(), 6);
}

TEST_F(EditorFrame, AHeaderTooSmallForItsMarginsGivesItsPartsNoArea)
{
    struct Case
    {
        int width, height;
        juce::Rectangle<int> button;
        bool logoShown;
    };

    // The button is a square of the height left after 5-pixel margins, placed 15 from the right.
    // It shrinks to the width left after 15-pixel side margins, and the logo takes what is left
    // between them. At 61 wide: 61 - 30 = 31 columns, and the 30-pixel button at 16 leaves the
    // logo one column.
    const std::vector<Case> cases{
        {918, 40, {873, 5, 30, 30}, true}, {918, 10, {903, 5, 0, 0}, false}, // no height left after the margins
        {918, 11, {902, 5, 1, 1}, false}, // one row: the logo loses it to its own margins
        {918, 12, {901, 5, 2, 2}, false},  {30, 40, {15, 5, 0, 30}, false}, // no width left after the margins
        {31, 40, {15, 5, 1, 30}, false},                                    // the button takes the one column
        {61, 40, {16, 5, 30, 30}, true},                                    // a square button, one column of logo
    };

    for (const auto& c : cases)
    {
        // A bare header with no editor, so only its own resized() decides the bounds of its parts.
        PluginEditor::Header header;
        header.setSize(c.width, c.height);

        EXPECT_EQ(header.getPreferencesButton().getBounds(), c.button) << c.width << " x " << c.height;
        ASSERT_NE(header.getLogo(), nullptr);
        EXPECT_EQ(header.getLogo()->isVisible(), c.logoShown) << c.width << " x " << c.height;
    }
}

/** The four dialog states: which of the form and overlay show, and whether the panel is reachable. */
struct DialogState
{
    bool consentForm, overlay, preferences, panelAccessible;

    // Builds FrameParts again, so it fails if any frame child is missing or doubled. The panel
    // must exist, because it is dereferenced without a check.
    static DialogState of(PluginEditor& editor)
    {
        const FrameParts parts{editor};
        auto& panel = *editor.getMainControls();
        // Keys reach the panel exactly while screen readers do.
        EXPECT_EQ(panel.isEnabled(), panel.isAccessible());
        // The panel counts as reachable when it is accessible. The check above ties its enabled
        // state to that same flag.
        return {parts.consentForm.isVisible(), parts.overlay.isVisible(), parts.preferences.isVisible(),
                panel.isAccessible()};
    }

    bool operator==(const DialogState& other) const
    {
        return consentForm == other.consentForm && overlay == other.overlay && preferences == other.preferences &&
               panelAccessible == other.panelAccessible;
    }
};

std::ostream& operator<<(std::ostream& stream, const DialogState& state)
{
    return stream << "{form " << state.consentForm << ", overlay " << state.overlay << ", preferences "
                  << state.preferences << ", panel accessible " << state.panelAccessible << "}";
}

TEST_F(EditorFrame, TheDialogStateTableHoldsInAllFourStates)
{
    struct Case
    {
        Model::Consent consent;
        bool preferencesOpen;
        DialogState expected;
    };

    // The form shows only while the consent is unanswered and preferences is closed. Any open
    // dialog brings the overlay and takes the panel away. An answered consent with preferences
    // closed leaves the panel reachable.
    const std::vector<Case> cases{
        {Model::unanswered, false, {true, true, false, false}}, {Model::unanswered, true, {false, true, true, false}},
        {Model::given, false, {false, false, false, true}},     {Model::given, true, {false, true, true, false}},
        {Model::refused, false, {false, false, false, true}},   {Model::refused, true, {false, true, true, false}},
    };

    for (const auto& c : cases)
    {
        // A fresh filter for each case, so the stored consent of one case does not carry into the
        // next.
        const auto filter = makeFilter();
        setStoredConsent(*filter, c.consent);
        TestEditor editor{*filter};
        const FrameParts parts{editor};

        if (c.preferencesOpen)
            click(parts.preferencesButton());

        EXPECT_EQ(DialogState::of(editor), c.expected)
            << "consent " << int(c.consent) << ", preferences " << (c.preferencesOpen ? "open" : "closed");
    }
}

TEST_F(EditorFrame, PreferencesOverAnUnansweredConsentHideTheFormUntilClosed)
{
    const auto filter = makeFilter();
    TestEditor editor{*filter};
    const FrameParts parts{editor};

    // Preferences opened over the unanswered form hides the form but keeps the overlay.
    click(parts.preferencesButton());
    EXPECT_EQ(DialogState::of(editor), (DialogState{false, true, true, false}));

    click(parts.button(parts.preferences, "Close Preferences"));
    EXPECT_EQ(DialogState::of(editor), (DialogState{true, true, false, false})) << "closing brings the form back";

    // Answered through the dialog's checkbox: closing leaves nothing over the panel.
    click(parts.preferencesButton());
    // The checkbox answers the consent while preferences stays open, so the state does not change
    // until the dialog is closed.
    click(parts.button(parts.preferences, "Share anonymous usage data with Vendrosil"));
    EXPECT_EQ(filter->getPluginState().getAnalytics().getConsent(), Model::given);
    EXPECT_EQ(DialogState::of(editor), (DialogState{false, true, true, false}));

    click(parts.button(parts.preferences, "Close Preferences"));
    EXPECT_EQ(DialogState::of(editor), (DialogState{false, false, false, true}));
}

TEST_F(EditorFrame, TheFormsAnswersAndAConsentUnansweredAgainMoveThroughTheStates)
{
    struct Case
    {
        const char* buttonText;
        Model::Consent stored;
    };

    // Each form answer is stored and clears every dialog. The consent is then made unanswered
    // again while preferences is open.
    for (const auto& c : {Case{"Share with Vendrosil", Model::given}, Case{"Don't share", Model::refused}})
    {
        const auto filter = makeFilter();
        TestEditor editor{*filter};
        const FrameParts parts{editor};

        click(parts.button(parts.consentForm, c.buttonText));
        EXPECT_EQ(filter->getPluginState().getAnalytics().getConsent(), c.stored) << c.buttonText;
        EXPECT_EQ(DialogState::of(editor), (DialogState{false, false, false, true})) << c.buttonText;

        // Only the consent file can make it unanswered again; the form waits for the dialog to close.
        click(parts.preferencesButton());
        // Setting the consent back to unanswered while preferences is open must not bring the form
        // up over it. The form only returns after the close button.
        setStoredConsent(*filter, Model::unanswered);
        EXPECT_EQ(DialogState::of(editor), (DialogState{false, true, true, false})) << c.buttonText;
        click(parts.button(parts.preferences, "Close Preferences"));
        EXPECT_EQ(DialogState::of(editor), (DialogState{true, true, false, false})) << c.buttonText;
    }
}

TEST_F(EditorFrame, APanelSetBeforeTheSizeWaitsForItAndAnEmptyOneOnlyRemovesTheOld)
{
    const auto filter = makeFilter();
    // No picture and no panel, so the editor has no size when the first panel arrives.
    TestEditor editor{*filter, {false, false}};
    const FrameParts parts{editor};

    bool firstDeleted = false;
    editor.setMainControls(std::make_unique<TestPanel>(&firstDeleted));
    auto* first = editor.getMainControls();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->getBounds().isEmpty()) << "no size yet, so no layout";
    EXPECT_FALSE(first->isAccessible()) << "the view was updated: the consent form is up";

    // Setting the picture gives the editor its size, and that lays out the panel that was waiting.
    editor.setBackgroundImage(makePicture(1776, 568), 2.0);
    EXPECT_EQ(first->getBounds(), juce::Rectangle<int>(15, 40, 888, 284));

    bool secondDeleted = false;
    editor.setMainControls(std::make_unique<TestPanel>(&secondDeleted));
    EXPECT_TRUE(firstDeleted);
    EXPECT_EQ(editor.getMainControls()->getBounds(), juce::Rectangle<int>(15, 40, 888, 284))
        << "with a size the new panel is laid out at once";

    // The empty panel: the old one goes, nothing takes its place, and the view still follows.
    setStoredConsent(*filter, Model::given);
    // The form is forced visible against a given consent. Hiding it again can only come from
    // setMainControls recomputing the view.
    parts.consentForm.setVisible(true);
    editor.setMainControls(nullptr);
    EXPECT_TRUE(secondDeleted);
    EXPECT_EQ(editor.getMainControls(), nullptr);
    // Five children: the background, the overlay, the form, the header and preferences, with no
    // panel.
    EXPECT_EQ(editor.getNumChildComponents(), 5);
    EXPECT_FALSE(parts.consentForm.isVisible()) << "the view was recomputed";
}

// The overlay and the header draw only under the suite LookAndFeel. Another LookAndFeel shows
// whether the colours depend on it.
TEST_F(EditorFrame, TheOverlayDimsAndTheLogoTakesTheIconGreyOnlyUnderTheSuiteLook)
{
    LookAndFeel suite;
    juce::LookAndFeel_V4 other;

    Overlay overlay;
    overlay.setSize(20, 20);
    overlay.setLookAndFeel(&suite);
    // 0x80 is the alpha, so the overlay is black at about half opacity, and this is what halves
    // the panel's brightness under a dialog.
    EXPECT_EQ(render(overlay).getPixelAt(10, 10).getARGB(), 0x80000000u);
    overlay.setLookAndFeel(&other);
    EXPECT_EQ(render(overlay).getPixelAt(10, 10).getARGB(), 0x00000000u) << "paints nothing";
    // Reset before suite and other go out of scope, so the overlay does not keep a pointer to a
    // destroyed LookAndFeel.
    overlay.setLookAndFeel(nullptr);

    // The logo's black parts: grey under the suite look, black under any other.
    const auto logoColours = [](juce::LookAndFeel& look)
    {
        juce::Component window;
        window.setLookAndFeel(&look);
        PluginEditor::Header header;
        window.addAndMakeVisible(header);
        header.setSize(918, 40);

        const auto picture = render(header);
        int black = 0, grey = 0;
        // Columns 0 to 799 stay left of the cog, which starts at 873 in an 918-wide header, so
        // only the logo's pixels are counted.
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < 800; ++x)
            {
                const auto pixel = picture.getPixelAt(x, y);
                black += isBlack(pixel) ? 1 : 0;
                grey += pixel.getARGB() == 0xffd0d0d0 ? 1 : 0;
            }

        // Detached before the lambda returns, because the LookAndFeel outlives the window but the
        // window should not keep a pointer to it.
        window.setLookAndFeel(nullptr);
        return std::pair{black, grey};
    };

    const auto [blackUnderSuite, greyUnderSuite] = logoColours(suite);
    EXPECT_EQ(blackUnderSuite, 0);
    EXPECT_GT(greyUnderSuite, 50);

    const auto [blackUnderOther, greyUnderOther] = logoColours(other);
    EXPECT_GT(blackUnderOther, 50);
    EXPECT_EQ(greyUnderOther, 0);
}

TEST_F(EditorFrame, TheLogoFitsItsAreaAtTheLeftAndCentredInHeight)
{
    LookAndFeel suite;
    juce::Component window;
    window.setLookAndFeel(&suite);
    PluginEditor::Header header;
    window.addAndMakeVisible(header);
    header.setSize(918, 40);

    // What the logo really covers in the header, drawn alone.
    header.getPreferencesButton().setVisible(false);
    const auto picture = render(header);
    juce::Rectangle<int> drawn;
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            if (picture.getPixelAt(x, y).getAlpha() > 0)
                drawn = drawn.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1) : drawn.getUnion({x, y, 1, 1});

    window.setLookAndFeel(nullptr);

    // The logo's area reaches from the left margin to the cog's x of 873, so it is 858 wide. Its y
    // and height centre it in the 40-pixel header.
    const juce::Rectangle<int> area{15, 8, 858, 23};
    ASSERT_FALSE(drawn.isEmpty());
    // One pixel of slack on each side allows for antialiased edges that spill past the exact area.
    EXPECT_TRUE(area.expanded(1).contains(drawn)) << drawn.toString().toStdString();
    EXPECT_LE(std::abs(drawn.getX() - area.getX()), 1) << drawn.toString().toStdString();
    EXPECT_LE(std::abs(drawn.getCentreY() - area.getCentreY()), 1) << drawn.toString().toStdString();
}

// Off screen the timer leaves the meters alone: until a host window takes the editor, JUCE may run
// it on a thread of its own while the host replaces the processor the meters read.
TEST_F(EditorFrame, TheMeteringTimerReadsTheMetersOnlyWhileTheEditorShows)
{
    const auto filter = makeFilter();
    TestEditor editor{*filter};
    auto& panel = dynamic_cast<TestPanel&>(*editor.getMainControls());

    // 200 ms of message loop with the editor never on screen: any metering tick would show up
    // here.
    pump(200);
    EXPECT_EQ(editor.meterCallbacks, 0) << "built but never shown";

    HostWindow window;
    window.show(editor);
    EXPECT_TRUE(pumpUntil([&] { return panel.meterUpdates >= 3; }, 5000));
    // Each callback updates the panel exactly once, because the TestEditor's panel is always a
    // TestPanel, so the two counts must match.
    EXPECT_EQ(panel.meterUpdates, editor.meterCallbacks);

    editor.setVisible(false);
    // The short pump lets a tick that was already queued run before the count is taken, so only
    // ticks after hiding are counted.
    pump(50);
    const auto whenHidden = editor.meterCallbacks;
    pump(200);
    EXPECT_EQ(editor.meterCallbacks, whenHidden) << "hidden again";
}

TEST_F(EditorFrame, KeyboardFocusReturnsToThePanelWhenPreferencesClose)
{
    const auto filter = makeFilter();
    setStoredConsent(*filter, Model::given);
    HostWindow window;
    TestEditor editor{*filter};
    const FrameParts parts{editor};
    auto& panel = dynamic_cast<TestPanel&>(*editor.getMainControls());

    // The editor groups its children's focus but takes no focus itself, so focus given back to the
    // editor lands inside the panel.
    EXPECT_TRUE(editor.isKeyboardFocusContainer());
    EXPECT_FALSE(editor.getWantsKeyboardFocus());

    window.show(editor);
    click(parts.preferencesButton());
    click(parts.button(parts.preferences, "Close Preferences"));
    EXPECT_TRUE(panel.hasKeyboardFocus(true));
}

/** Everything Tab reaches in the editor, from the first control on. */
std::vector<juce::Component*> tabOrder(PluginEditor& editor)
{
    // Asks the editor's own traverser, so this follows whatever traverser the frame creates, not
    // the JUCE default.
    return editor.createKeyboardFocusTraverser()->getAllComponents(&editor);
}

// The panel counts as reachable if any component in the Tab order lies inside it.
bool reachesThePanel(PluginEditor& editor)
{
    const auto order = tabOrder(editor);
    return std::any_of(order.begin(), order.end(),
                       [&](juce::Component* c) { return editor.getMainControls()->isParentOf(c); });
}

// A key meant for the dialog must never turn a knob the user cannot see under it.
TEST_F(EditorFrame, UnderADialogThePanelTakesNoFocusAndLeavesTheTabOrder)
{
    // Unanswered first: an answer lands in the consent file that the next filter reads.
    for (const bool consentAnswered : {false, true})
    {
        SCOPED_TRACE(consentAnswered ? "preferences" : "consent form");
        const auto filter = makeFilter();
        if (consentAnswered)
            setStoredConsent(*filter, Model::given);
        HostWindow window;
        TestEditor editor{*filter};
        const FrameParts parts{editor};
        auto& panel = dynamic_cast<TestPanel&>(*editor.getMainControls());
        window.show(editor);

        if (consentAnswered)
        {
            // The knob has focus first, so the test also proves that opening preferences takes
            // focus off the panel.
            panel.knob.grabKeyboardFocus();
            EXPECT_TRUE(reachesThePanel(editor));
            click(parts.preferencesButton());
            EXPECT_TRUE(parts.preferences.hasKeyboardFocus(true));
        }
        else
        {
            // With the form up the knob cannot take focus, so the cog gives the loop below a
            // focused component to start from.
            parts.preferencesButton().grabKeyboardFocus();
        }
        EXPECT_FALSE(panel.isEnabled());
        EXPECT_FALSE(panel.knob.hasKeyboardFocus(false));
        EXPECT_FALSE(reachesThePanel(editor));

        // Tab all the way round: never on the panel.
        for (size_t i = 0; i < tabOrder(editor).size() + 1; ++i)
        {
            auto* focused = juce::Component::getCurrentlyFocusedComponent();
            ASSERT_NE(focused, nullptr);
            focused->moveKeyboardFocusToSibling(true);
            EXPECT_FALSE(panel.isParentOf(juce::Component::getCurrentlyFocusedComponent()));
        }

        // Once the dialog goes, the panel takes the focus again.
        if (consentAnswered)
            click(parts.button(parts.preferences, "Close Preferences"));
        else
            click(parts.button(parts.consentForm, "Don't share"));
        // The panel and the knob get the focus back once the dialog is closed or the form is
        // answered.
        EXPECT_TRUE(panel.isEnabled());
        EXPECT_TRUE(panel.knob.hasKeyboardFocus(false));
        EXPECT_TRUE(reachesThePanel(editor));
    }
}

// The consent file is polled by every open editor: an answer given in one instance must not take
// the keyboard from wherever the user is typing.
TEST_F(EditorFrame, AConsentChangeElsewhereLeavesTheKeyboardFocusWhereItIs)
{
    const auto filter = makeFilter();
    HostWindow window;
    TestEditor editor{*filter};
    window.show(editor);

    HostWindow elsewhere;
    juce::TextButton typing{"typing"};
    typing.setWantsKeyboardFocus(true);
    typing.setBounds(10, 10, 100, 30);
    elsewhere.addAndMakeVisible(typing);
    typing.grabKeyboardFocus();
    ASSERT_TRUE(typing.hasKeyboardFocus(false));

    // Each step moves the consent, so the editor shows or hides its form. The focus must stay on
    // the button in the other window each time.
    for (const auto consent : {Model::given, Model::unanswered, Model::refused})
    {
        setStoredConsent(*filter, consent);
        // Gives the editor time to see the change and update its view before the focus is checked.
        pump(30);
        EXPECT_TRUE(typing.hasKeyboardFocus(false)) << int(consent);
        EXPECT_FALSE(editor.hasKeyboardFocus(true)) << int(consent);
    }
}

TEST_F(EditorFrame, ReportsTheSuiteVersion)
{
    const auto filter = makeFilter();
    TestEditor editor{*filter};
    EXPECT_EQ(editor.getVersion(), "2.0.1");
}

} // namespace
} // namespace veskPluginSuite::test
