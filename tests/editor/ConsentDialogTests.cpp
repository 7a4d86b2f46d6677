// The two consent dialogs on their own: layout, texts and callbacks.

#include "editor/LookAndFeel.h"
#include "tests/editor/FrameTestSupport.h"

#include <gtest/gtest.h>

namespace veskPluginSuite::test
{
namespace
{

using vendrosil::analytics::Model;

/** A dialog styled as in the editor, at the size the frame gives it. */
template<typename Dialog>
struct Styled
{
    // The remaining arguments go to the dialog's own constructor. The look and feel is set on the
    // parent window before the dialog is added, so the dialog takes its styling from its parent.
    // The size is set last, so the dialog lays itself out once, at the size the frame gives it.
    template<typename... Args>
    Styled(int width, int height, Args&&... args) : dialog(std::forward<Args>(args)...)
    {
        window.setLookAndFeel(&look);
        window.addAndMakeVisible(dialog);
        dialog.setSize(width, height);
    }

    // The destructor body runs before any member is destroyed, so the window lets go of the look
    // and feel while both still exist.
    ~Styled() { window.setLookAndFeel(nullptr); }

    // Members are destroyed in reverse order: dialog, then window, then look. The look and feel
    // therefore outlives every component that uses it.
    LookAndFeel look;
    juce::Component window;
    Dialog dialog;
};

TEST(ConsentForm, StacksItsItemsInACentredColumnWithTheButtonsCentred)
{
    // The expected figures follow from this size. 17 + 448 + 17 = 482 gives a 17 px margin on each
    // side, and 241 is half the width.
    Styled<AnalyticsConsentForm> form{482, 270};
    const auto& title = onlyChild<TitleText>(form.dialog).getBounds();
    const auto& caption = onlyChild<CaptionText>(form.dialog).getBounds();
    const auto share = findButton(form.dialog, "Share with Vendrosil")->getBounds();
    const auto decline = findButton(form.dialog, "Don't share")->getBounds();
    const auto link = findButton(form.dialog, "View privacy policy")->getBounds();

    for (const auto& text : {title, caption})
    {
        EXPECT_EQ(text.getX(), 17);
        EXPECT_EQ(text.getWidth(), 448);
    }
    // A title taller than one and a half caption lines must take at least two lines at this width.
    EXPECT_GT(title.getHeight(), caption.getHeight() * 3 / 2) << "the title wraps at 448";

    for (const auto& button : {share, decline})
    {
        EXPECT_EQ(button.getWidth(), 256);
        EXPECT_EQ(button.getCentreX(), 241);
    }
    // An odd width cannot be centred exactly in whole pixels, so a difference of one pixel is
    // allowed.
    EXPECT_LE(std::abs(link.getCentreX() - 241), 1) << "an odd width rounds";

    // Top to bottom with their margins, and the whole stack centred in height.
    EXPECT_EQ(caption.getY(), title.getBottom() + 10);
    EXPECT_EQ(share.getY(), caption.getBottom() + 25);
    EXPECT_EQ(decline.getY(), share.getBottom() + 5);
    EXPECT_EQ(link.getY(), decline.getBottom() + 25);
    // This compares the space above the title with the space below the link. For example, 35 px
    // above and 35 px below means the stack is centred in the 270 px height.
    EXPECT_LE(std::abs(title.getY() - (270 - link.getBottom())), 1);
}

TEST(ConsentForm, ReportsGivenOrRefusedAndDoesNothingWithoutAnOwner)
{
    Styled<AnalyticsConsentForm> form{482, 270};
    auto& share = *findButton(form.dialog, "Share with Vendrosil");
    auto& decline = *findButton(form.dialog, "Don't share");

    // These clicks come before onConsent is set. They must neither crash nor report anything, and
    // the vector does not exist yet to record them.
    click(share);
    click(decline);

    std::vector<Model::Consent> answers;
    form.dialog.onConsent = [&](Model::Consent consent) { answers.push_back(consent); };
    click(share);
    click(decline);
    // Answers arrive in click order, one per click.
    EXPECT_EQ(answers, (std::vector<Model::Consent>{Model::given, Model::refused}));
}

TEST(PreferencesMenu, LaysOutItsHeaderRowAndBodyColumn)
{
    juce::ValueTree tree{"Analytics"};
    Model model{tree};
    Styled<PreferencesMenu> preferences{400, 200, model};
    const auto& dialog = preferences.dialog;

    const auto title = onlyChild<TitleText>(dialog).getBounds();
    const auto close = findButton(dialog, "Close Preferences")->getBounds();
    EXPECT_EQ(title.getPosition(), juce::Point<int>(17, 17));
    EXPECT_EQ(title.getHeight(), 20);
    // The close button's right edge is 359 + 24 = 383 = 400 - 17, the same margin as the left. Its
    // centre, 15 + 12 = 27, matches the centre of the 20 px title row at y 17.
    EXPECT_EQ(close, juce::Rectangle<int>(359, 15, 24, 24)) << "24 x 24 at the row's right end, centred on it";

    const auto& version = onlyChild<BodyText>(dialog);
    const auto checkbox = findButton(dialog, "Share anonymous usage data with Vendrosil")->getBounds();
    const auto link = findButton(dialog, "View privacy policy")->getBounds();
    EXPECT_EQ(version.getText(), "Vesk Plug-In Suite v2.0.1");
    EXPECT_EQ(version.getPosition(), juce::Point<int>(17, 69));
    EXPECT_EQ(checkbox.getPosition(), juce::Point<int>(17, version.getBottom() + 25));
    // The link is indented 27 px from the checkbox's left edge and sits 4 px below it.
    EXPECT_EQ(link.getPosition(), juce::Point<int>(17 + 27, checkbox.getBottom() + 4));
    // 17 + 366 = 383 is the column's right edge. A narrower link shows that it is not stretched to
    // the full column.
    EXPECT_LT(link.getRight(), 17 + 366) << "each keeps its own width";
}

TEST(PreferencesMenu, TheCheckboxMirrorsTheConsentAndOnlyGivesOrRefuses)
{
    juce::ValueTree tree{"Analytics"};
    Model model{tree};
    // The consent is set before the dialog is built, so the initial tick must come from the
    // dialog's constructor.
    model.setConsent(Model::given);
    Styled<PreferencesMenu> preferences{400, 200, model};
    auto& checkbox = *findButton(preferences.dialog, "Share anonymous usage data with Vendrosil");
    EXPECT_TRUE(checkbox.getToggleState()) << "ticked from the start";

    // Changes made elsewhere move the box without clicking it: a click would have stored refused
    // in place of the unanswered consent.
    for (const auto consent : {Model::refused, Model::given, Model::unanswered})
    {
        model.setConsent(consent);
        EXPECT_EQ(checkbox.getToggleState(), consent == Model::given) << int(consent);
        // The model still holds the value set above. This shows that moving the box did not write
        // anything back to the model.
        EXPECT_EQ(model.getConsent(), consent);
    }

    // From unanswered the box gives, then refuses; it never goes back to unanswered.
    click(checkbox);
    EXPECT_EQ(model.getConsent(), Model::given);
    click(checkbox);
    EXPECT_EQ(model.getConsent(), Model::refused);
}

TEST(PreferencesMenu, TheCloseButtonReportsOnlyWhenSomeoneListens)
{
    juce::ValueTree tree{"Analytics"};
    Model model{tree};
    Styled<PreferencesMenu> preferences{400, 200, model};
    auto& close = *findButton(preferences.dialog, "Close Preferences");

    // There is no onClose listener yet, so this click must do nothing.
    click(close);

    int closed = 0;
    preferences.dialog.onClose = [&] { ++closed; };
    click(close);
    EXPECT_EQ(closed, 1);

    // Explicit focus orders make Tab visit the close button first, then the title.
    EXPECT_EQ(close.getExplicitFocusOrder(), 1) << "Tab starts at the close button";
    EXPECT_EQ(onlyChild<TitleText>(preferences.dialog).getExplicitFocusOrder(), 2);
}

} // namespace
} // namespace veskPluginSuite::test
