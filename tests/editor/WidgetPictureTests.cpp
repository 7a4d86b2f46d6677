// Draws every button kind, normal and highlighted, the checkbox both ways, and a dialog with its
// texts into one picture in the build folder, for people to look at.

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
struct WidgetPicture : veskTest::SuiteStyled
{
};
} // namespace

TEST_F(WidgetPicture, ForReview)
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
        const auto normal = drawInWindow(button, size, false, lookAndFeel);
        row(name, normal, drawInWindow(button, size, true, lookAndFeel));
    };

    PrimaryButton primary;
    primary.setLookAndFeel(&lookAndFeel);
    primary.setButtonText("Share with Vendrosil");
    normalAndHighlighted("primary", primary, idealBounds(primary).withWidth(256));

    SecondaryButton secondary;
    secondary.setLookAndFeel(&lookAndFeel);
    secondary.setButtonText("Don't share");
    normalAndHighlighted("secondary", secondary, idealBounds(secondary).withWidth(256));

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
    normalAndHighlighted("icon button", iconButton, {0, 0, 24, 24});

    Checkbox checkbox;
    checkbox.setLookAndFeel(&lookAndFeel);
    checkbox.setButtonText("Share anonymous usage data with Vendrosil");
    const juce::Rectangle<int> checkboxSize{0, 0, static_cast<int>(idealWidth(checkbox)),
                                            static_cast<int>(idealHeight(checkbox, unlimitedWidth))};
    normalAndHighlighted("checkbox", checkbox, checkboxSize);
    checkbox.setToggleState(true, juce::dontSendNotification);
    normalAndHighlighted("checkbox ticked", checkbox, checkboxSize);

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
    sheet.place(dialog.createComponentSnapshot(dialog.getLocalBounds(), true, pictureScale), 20, y + 40);
    Hyperlink::setLauncher(previousLauncher);

    const auto folder = juce::File{VESK_PICTURE_DIR};
    ASSERT_TRUE(folder.createDirectory());
    const auto file = folder.getChildFile("editor-widgets.png");
    file.deleteFile();
    juce::FileOutputStream out{file};
    ASSERT_TRUE(out.openedOk());
    ASSERT_TRUE(juce::PNGImageFormat{}.writeImageToStream(sheet.image, out));
}
