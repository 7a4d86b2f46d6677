// Draws every button kind, normal and highlighted, the checkbox both ways, and a dialog with its
// texts into one picture in the build folder (editor-widgets.png), and checks that the picture
// shows what its rows say. The pointer must really be over a button for it to highlight, so this
// draws in windows of its own on the (virtual) display.

#include "editor/Button.h"
#include "editor/Dialog.h"
#include "editor/PrivacyPolicy.h"
#include "editor/Text.h"

#include "tests/editor/WidgetTestSupport.h"

#include <VeskPluginSuiteBinaryData.h>

#include <limits>

using namespace veskPluginSuite;

namespace
{
constexpr auto unlimitedWidth = std::numeric_limits<float>::max();
constexpr float pictureScale = 2.0f;

juce::Rectangle<int> idealBounds(Button& button)
{
    return {0, 0, static_cast<int>(idealWidth(button)), static_cast<int>(idealHeight(button, unlimitedWidth))};
}

/** The widget as drawn in its own window, optionally with the pointer over it. */
juce::Image drawInWindow(Button& button, juce::Rectangle<int> size, bool pointerOver,
                         veskPluginSuite::LookAndFeel& lookAndFeel)
{
    button.setLookAndFeel(&lookAndFeel);
    veskTest::OnDesktop window{button, size.withPosition(200, 200)};
    if (pointerOver)
        window.pointAt(size.getCentre());
    auto image = button.createComponentSnapshot(button.getLocalBounds(), true, pictureScale);
    window.moveAway();
    return image;
}

struct Sheet
{
    explicit Sheet(juce::Colour background) : image(juce::Image::ARGB, 1700, 1000, true), g(image)
    {
        g.fillAll(background);
    }

    void caption(juce::String const& text, int y)
    {
        g.setColour(juce::Colours::grey);
        g.setFont(juce::Font(22.0f));
        g.drawText(text, 20, y, 260, 40, juce::Justification::centredLeft);
    }

    void place(juce::Image const& picture, int x, int y) { g.drawImageAt(picture, x, y); }

    juce::Image image;
    juce::Graphics g;
};
struct Drawn
{
    juce::Image normal, highlighted;
};

// A pixel of a picture, at widget coordinates, as a person sees it on the dialog's fill.
juce::Colour seen(juce::Image const& picture, juce::Point<int> at, juce::Colour fill)
{
    const auto p = (at.toFloat() * pictureScale).toInt();
    return fill.overlaidWith(picture.getPixelAt(p.x, p.y));
}

// How many pixels of an area (widget coordinates) differ by more than a trace of anti-aliasing.
int changedPixels(juce::Image const& a, juce::Image const& b, juce::Rectangle<int> area)
{
    int changed = 0;
    const auto scaled = (area.toFloat() * pictureScale).getSmallestIntegerContainer().getIntersection(a.getBounds());
    for (int y = scaled.getY(); y < scaled.getBottom(); ++y)
        for (int x = scaled.getX(); x < scaled.getRight(); ++x)
            changed += veskTest::isClose(a.getPixelAt(x, y), b.getPixelAt(x, y), 8) ? 0 : 1;
    return changed;
}

struct WidgetPicture : veskTest::SuiteStyled
{
};
} // namespace

TEST_F(WidgetPicture, ShowsEachKindNormalAndHighlightedTheCheckboxBothWaysAndADialog)
{
    Sheet sheet{colours().dialogBackground};
    int y = 20;
    const auto row = [&](juce::String const& name, juce::Image const& left, juce::Image const& right)
    {
        sheet.caption(name, y);
        sheet.place(left, 300, y);
        sheet.place(right, 300 + left.getWidth() + 40, y);
        y += juce::jmax(left.getHeight(), right.getHeight()) + 24;
    };

    // Styled before measuring, as inside the editor; normal first, then with the pointer over it.
    const auto normalAndHighlighted = [&](juce::String const& name, Button& button, juce::Rectangle<int> size)
    {
        Drawn drawn{drawInWindow(button, size, false, lookAndFeel), drawInWindow(button, size, true, lookAndFeel)};
        row(name, drawn.normal, drawn.highlighted);
        return drawn;
    };

    PrimaryButton primary;
    primary.setLookAndFeel(&lookAndFeel);
    primary.setButtonText("Share with Vendrosil");
    const auto primaryPictures = normalAndHighlighted("primary", primary, idealBounds(primary).withWidth(256));

    SecondaryButton secondary;
    secondary.setLookAndFeel(&lookAndFeel);
    secondary.setButtonText("Don't share");
    const auto secondaryPictures = normalAndHighlighted("secondary", secondary, idealBounds(secondary).withWidth(256));

    const Hyperlink::Launcher noBrowser = [](juce::URL const&) { return true; };
    const auto previousLauncher = Hyperlink::setLauncher(noBrowser);
    Hyperlink link;
    link.setLookAndFeel(&lookAndFeel);
    link.setButtonText("View privacy policy");
    link.setUrl(getPrivacyPolicyUrl());
    normalAndHighlighted("hyperlink", link, idealBounds(link));

    IconButton iconButton;
    iconButton.setIcon(std::make_unique<vendrosil::Icon>(binaryData::cross_svg, binaryData::cross_svgSize));
    iconButton.setTitle("Close Preferences");
    const auto iconPictures = normalAndHighlighted("icon button", iconButton, {0, 0, 24, 24});

    Checkbox checkbox;
    checkbox.setLookAndFeel(&lookAndFeel);
    checkbox.setButtonText("Share anonymous usage data with Vendrosil");
    const juce::Rectangle<int> checkboxSize{0, 0, static_cast<int>(idealWidth(checkbox)),
                                            static_cast<int>(idealHeight(checkbox, unlimitedWidth))};
    const auto unticked = normalAndHighlighted("checkbox", checkbox, checkboxSize);
    checkbox.setToggleState(true, juce::dontSendNotification);
    const auto ticked = normalAndHighlighted("checkbox ticked", checkbox, checkboxSize);

    // A dialog with a header band, a title, body text and a caption, laid out with the ideal sizes.
    Dialog dialog;
    TitleText title;
    BodyText body;
    CaptionText caption;
    Checkbox dialogCheckbox;
    title.setText("Preferences");
    body.setText("Vesk Plug-In Suite v2.0.1");
    caption.setText("You can change your decision later in the Preferences");
    dialogCheckbox.setButtonText("Share anonymous usage data with Vendrosil");
    for (juce::Component* child : std::initializer_list<juce::Component*>{&title, &body, &caption, &dialogCheckbox})
        dialog.addAndMakeVisible(child);
    dialog.setBounds(0, 0, 400, 200);
    add(dialog);

    const auto header = dialog.getHeaderContentBounds();
    title.setBounds(header.toNearestInt());
    auto area = dialog.getBodyContentBounds();
    body.setBounds(area.removeFromTop(std::ceil(idealHeight(body, area.getWidth()))).toNearestInt());
    area.removeFromTop(25.0f);
    dialogCheckbox.setBounds(area.removeFromTop(idealHeight(dialogCheckbox, unlimitedWidth))
                                 .withWidth(idealWidth(dialogCheckbox))
                                 .toNearestInt());
    area.removeFromTop(8.0f);
    caption.setBounds(area.removeFromTop(std::ceil(idealHeight(caption, area.getWidth()))).toNearestInt());

    sheet.caption("dialog", y);
    const auto dialogPicture = dialog.createComponentSnapshot(dialog.getLocalBounds(), true, pictureScale);
    sheet.place(dialogPicture, 20, y + 40);
    Hyperlink::setLauncher(previousLauncher);

    // Under the pointer each kind paints its highlighted colours: left of the text for the filled
    // buttons, above the cross and on it for the icon button.
    struct Sample
    {
        const char* what;
        Drawn const& pictures;
        juce::Point<int> at;
        juce::Colour normal, highlighted;
    };
    const auto& c = colours();
    const Sample samples[] = {
        {"primary fill",
         primaryPictures,
         {6, primary.getHeight() / 2},
         c.primaryBackground,
         c.primaryBackgroundHighlighted},
        {"secondary fill",
         secondaryPictures,
         {6, secondary.getHeight() / 2},
         c.secondaryBackground,
         c.secondaryBackgroundHighlighted},
        {"icon button background", iconPictures, {12, 2}, c.iconButtonBackground, c.iconButtonBackgroundHighlighted},
        {"icon button cross", iconPictures, {12, 12}, c.iconNormal, c.iconHighlighted},
    };
    const auto fill = c.dialogBackground;
    for (const auto& sample : samples)
    {
        ASSERT_NE(fill.overlaidWith(sample.normal), fill.overlaidWith(sample.highlighted)) << sample.what;
        EXPECT_TRUE(veskTest::isClose(seen(sample.pictures.normal, sample.at, fill), fill.overlaidWith(sample.normal)))
            << sample.what << ": " << seen(sample.pictures.normal, sample.at, fill).toDisplayString(true);
        EXPECT_TRUE(veskTest::isClose(seen(sample.pictures.highlighted, sample.at, fill),
                                      fill.overlaidWith(sample.highlighted)))
            << sample.what
            << " highlighted: " << seen(sample.pictures.highlighted, sample.at, fill).toDisplayString(true);
    }

    // Ticking swaps the check's picture and nothing else.
    const auto check = checkbox.getCheckedIcon().getBounds();
    EXPECT_GT(changedPixels(unticked.normal, ticked.normal, check), 20);
    juce::RectangleList<int> besideTheCheck{checkbox.getLocalBounds()};
    besideTheCheck.subtract(check);
    for (const auto& part : besideTheCheck)
        EXPECT_EQ(changedPixels(unticked.normal, ticked.normal, part), 0) << part.toString();

    // Each text of the dialog shows within its own bounds, over the band or the body.
    struct Ink
    {
        const char* what;
        juce::Component const& text;
        juce::Colour behind;
    };
    const Ink texts[] = {
        {"title", title, c.dialogHeader},
        {"body", body, c.dialogBackground},
        {"checkbox", dialogCheckbox, c.dialogBackground},
        {"caption", caption, c.dialogBackground},
    };
    juce::Image plain{juce::Image::ARGB, dialogPicture.getWidth(), dialogPicture.getHeight(), true};
    for (const auto& text : texts)
    {
        plain.clear(plain.getBounds(), text.behind);
        EXPECT_GT(changedPixels(dialogPicture, plain, text.text.getBounds()), 50) << text.what;
    }

    const auto folder = juce::File{VESK_PICTURE_DIR};
    ASSERT_TRUE(folder.createDirectory());
    const auto file = folder.getChildFile("editor-widgets.png");
    file.deleteFile();
    juce::FileOutputStream out{file};
    ASSERT_TRUE(out.openedOk());
    ASSERT_TRUE(juce::PNGImageFormat{}.writeImageToStream(sheet.image, out));
}
