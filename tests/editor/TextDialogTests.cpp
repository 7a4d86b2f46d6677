/*
 * Tests how the title, caption and body text styles and the dialog container look, measure and
 * speak. The text tests run under a parent carrying the suite look-and-feel and check that the
 * styles come from its colour and font schemes only once added there. They also check that outside
 * it the JUCE defaults stay untouched. The dialog tests trace the header band, the padding and the
 * border ring from outside bounds to content rectangles and painted pixels. Each test that sets a
 * look-and-feel clears it before the look-and-feel object is destroyed.
 */
#include "editor/Dialog.h"
#include "editor/Text.h"

#include "tests/editor/WidgetTestSupport.h"

#include <limits>

using namespace veskPluginSuite;
using veskTest::argbAt;

namespace
{
// Wide enough that no text ever wraps, so a layout at this width is a single line.
constexpr auto unlimitedWidth = std::numeric_limits<float>::max();

struct TextStyles : veskTest::SuiteStyled
{
    TitleText title;
    CaptionText caption;
    BodyText body;
};
} // namespace

TEST_F(TextStyles, TakeTheirColourAndFontFromTheSuiteSchemesWhenAdded)
{
    struct Case
    {
        // A reference to a fixture member, so the loop below styles the fixture's own widgets.
        Text& text;
        juce::Font expectedFont;
    };
    for (auto& c : {Case{title, fonts().titleFont}, Case{caption, fonts().captionFont}, Case{body, fonts().bodyFont}})
    {
        // Colour id 0 is unset until the widget joins the styled parent.
        EXPECT_FALSE(c.text.isColourSpecified(0));
        add(c.text);
        EXPECT_EQ(c.text.findColour(0).getARGB(), 0xFFDFDFDFu);
        EXPECT_EQ(c.text.getFont(), c.expectedFont);
        // Equal fonts are not enough: the very same typeface object of the scheme must be used.
        EXPECT_EQ(c.text.getFont().getTypefacePtr(), c.expectedFont.getTypefacePtr());
    }
    // The embedded faces, not a system font: the title bold, captions and body text regular.
    for (Text* text : std::initializer_list<Text*>{&title, &caption, &body})
        EXPECT_TRUE(text->getFont().getTypefaceName().startsWith("Plus Jakarta Sans"))
            << text->getFont().getTypefaceName();
    // The title's face differs from the body's, while caption and body share one face and differ
    // only in height.
    EXPECT_NE(title.getFont().getTypefacePtr(), body.getFont().getTypefacePtr());
    EXPECT_EQ(caption.getFont().getTypefacePtr(), body.getFont().getTypefacePtr());
    EXPECT_LT(caption.getFont().getHeight(), body.getFont().getHeight());
}

TEST(TextStyle, KeepsJuceDefaultsUnderAnotherLookAndFeel)
{
    juce::LookAndFeel_V4 juceLookAndFeel;
    juce::Component parent;
    parent.setLookAndFeel(&juceLookAndFeel);
    TitleText title;
    title.setFont(juce::Font(31.0f));
    parent.addAndMakeVisible(title);
    // Makes the title react to the parent's JUCE look-and-feel now.
    title.sendLookAndFeelChange();

    EXPECT_FALSE(title.isColourSpecified(0));
    EXPECT_EQ(title.getFont(), juce::Font(31.0f));
    // The look-and-feel must be unset before `juceLookAndFeel`, declared first and so destroyed
    // last, goes away.
    parent.removeAllChildren();
    parent.setLookAndFeel(nullptr);
}

TEST_F(TextStyles, AttributedStringCarriesAColourOnlyWhenTheLabelHasOne)
{
    body.setText("Vesk");
    body.setJustification(juce::Justification::centred);
    const juce::AttributedString defaultColour;

    auto unstyled = makeAttributedString(body);
    EXPECT_EQ(unstyled.getJustification(), juce::Justification::centred);
    ASSERT_EQ(unstyled.getNumAttributes(), 1);
    // Not yet styled, the single attribute keeps the AttributedString default of black.
    EXPECT_EQ(unstyled.getAttribute(0).colour, juce::Colours::black);

    add(body);
    const auto styled = makeAttributedString(body);
    EXPECT_EQ(styled.getText(), "Vesk");
    EXPECT_EQ(styled.getAttribute(0).colour.getARGB(), 0xFFDFDFDFu);
    EXPECT_EQ(styled.getAttribute(0).font, fonts().bodyFont);
}

TEST_F(TextStyles, IdealHeightWrapsAtTheGivenWidth)
{
    add(body);
    // Even empty text is one line of the body font high.
    const auto lineHeight = idealHeight(body, unlimitedWidth); // empty: one line of the font
    EXPECT_FLOAT_EQ(lineHeight, fonts().bodyFont.getHeight());
    // A width of one pixel cannot wrap empty text further.
    EXPECT_FLOAT_EQ(idealHeight(body, 1.0f), lineHeight);

    body.setText("Help us improve our products and services by sharing usage data with us");
    const auto oneLine = makeLayout(body, unlimitedWidth);
    ASSERT_EQ(oneLine.getNumLines(), 1);
    EXPECT_FLOAT_EQ(idealHeight(body, unlimitedWidth), oneLine.getHeight());
    // The ideal width is the one-line width rounded up to whole pixels.
    EXPECT_EQ(idealWidth(body), std::ceil(oneLine.getWidth()));

    // Narrower than the text: it wraps, and the ideal height is that of all its lines.
    for (const auto width : {oneLine.getWidth() * 0.75f, oneLine.getWidth() * 0.4f, 120.0f})
    {
        const auto wrapped = makeLayout(body, width);
        EXPECT_GT(wrapped.getNumLines(), 1) << width;
        EXPECT_LE(wrapped.getWidth(), width) << width;
        EXPECT_FLOAT_EQ(idealHeight(body, width), wrapped.getHeight()) << width;
        // Each wrapped line is at least about one line high; the 1% leaves room for rounding.
        EXPECT_GE(idealHeight(body, width), wrapped.getNumLines() * oneLine.getHeight() * 0.99f) << width;
    }
    EXPECT_GT(idealHeight(body, 120.0f), idealHeight(body, oneLine.getWidth() * 0.75f));
}

TEST_F(TextStyles, ScreenReadersHearTheTitleWhenSetElseTheText)
{
    title.setText("Preferences");
    add(title);
    const auto handler = title.createAccessibilityHandler();
    EXPECT_EQ(handler->getRole(), juce::AccessibilityRole::staticText);
    EXPECT_EQ(handler->getTitle(), "Preferences");

    title.setTitle("Settings dialog");
    // The same handler reports the new title, so the title is read when asked, not when the
    // handler is made.
    EXPECT_EQ(handler->getTitle(), "Settings dialog");
    // An empty title falls back to the shown text.
    title.setTitle({});
    EXPECT_EQ(handler->getTitle(), "Preferences");
}

TEST(DialogLayout, ContentBoundsFollowBorderPaddingAndHeader)
{
    struct Case
    {
        int width, height;
        float headerHeight;
        juce::Rectangle<float> header, body;
    };
    // Worked example for 400x200 with a 52 px band: content sits 17 px in from every side, so it
    // is 366 wide; the body starts at 52 + 17 = 69 and ends 17 above the bottom, 200 - 69 - 17 =
    // 114 high.
    const Case cases[] = {
        {400, 200, 52.0f, {17, 17, 366, 20}, {17, 69, 366, 114}},
        {482, 270, 0.0f, {17, 17, 448, -32}, {17, 17, 448, 236}}, // no band: the body starts at the padding
        // Lower than the band: the band takes everything, the body has a negative height.
        {400, 40, 52.0f, {17, 17, 366, 6}, {17, 69, 366, -46}},
    };
    for (const auto& c : cases)
    {
        Dialog dialog;
        dialog.setSize(c.width, c.height);
        dialog.setHeaderHeight(c.headerHeight);
        EXPECT_EQ(dialog.getHeaderContentBounds(), c.header) << c.width << "x" << c.height;
        EXPECT_EQ(dialog.getBodyContentBounds(), c.body) << c.width << "x" << c.height;
    }
}

struct DialogPainting : veskTest::SuiteStyled
{
    DialogPainting()
    {
        // The dialog fills a 400x200 parent, so pixel coordinates below are dialog coordinates.
        parent.setSize(400, 200);
        dialog.setBounds(parent.getLocalBounds());
    }
    Dialog dialog;
};

TEST_F(DialogPainting, FillsHeaderBandBodyAndBorderRingInsideRoundedCorners)
{
    add(dialog);
    const auto picture = veskTest::snapshot(dialog);
    const auto fill = colours().dialogBackground.getARGB();
    const auto band = colours().dialogHeader.getARGB();
    const auto border = colours().dialogBorder.getARGB();

    EXPECT_EQ(argbAt(picture, 200, 30), band);
    EXPECT_EQ(argbAt(picture, 200, 51), band);
    // The band covers rows 0 to 51 and the fill starts at row 52.
    EXPECT_EQ(argbAt(picture, 200, 52), fill);
    EXPECT_EQ(argbAt(picture, 200, 120), fill);
    for (const auto& [x, y] : {std::pair{200, 0}, {200, 199}, {0, 100}, {399, 100}})
        EXPECT_TRUE(veskTest::isClose(picture.getPixelAt(x, y), juce::Colour(border))) << x << "," << y;
    // One pixel inside the ring is already fill or band, so the ring is one pixel wide here.
    EXPECT_EQ(argbAt(picture, 1, 100), fill);
    EXPECT_EQ(argbAt(picture, 200, 1), band);
    // Rounded corners: nothing painted in the very corner pixels.
    EXPECT_EQ(picture.getPixelAt(0, 0).getAlpha(), 0);
    EXPECT_EQ(picture.getPixelAt(399, 199).getAlpha(), 0);
}

TEST_F(DialogPainting, WithoutHeaderBandTheFillReachesTheTop)
{
    dialog.setHeaderHeight(0.0f);
    add(dialog);
    const auto picture = veskTest::snapshot(dialog);
    EXPECT_EQ(argbAt(picture, 200, 1), colours().dialogBackground.getARGB());
    EXPECT_EQ(argbAt(picture, 200, 30), colours().dialogBackground.getARGB());
}

TEST(DialogPaintingUnderJuce, PaintsNothing)
{
    juce::LookAndFeel_V4 juceLookAndFeel;
    Dialog dialog;
    dialog.setLookAndFeel(&juceLookAndFeel);
    dialog.setSize(400, 200);
    const auto picture = veskTest::snapshot(dialog);
    for (const auto& [x, y] : {std::pair{200, 0}, {200, 30}, {200, 120}})
        EXPECT_EQ(picture.getPixelAt(x, y).getAlpha(), 0);
    // Unset before the local look-and-feel is destroyed.
    dialog.setLookAndFeel(nullptr);
}

TEST(IgnoredContainer, ScreenReadersSeeItsChildrenOnly)
{
    Dialog dialog;
    BodyText text;
    text.setText("Vesk Plug-In Suite v2.0.1");
    dialog.addAndMakeVisible(text);
    // The dialog itself is skipped, so screen readers step straight to its text.
    EXPECT_TRUE(dialog.createAccessibilityHandler()->isIgnored());
    EXPECT_FALSE(text.createAccessibilityHandler()->isIgnored());
}
