/*
 * Tests the two look and feels. The suite's palette slots, its one setting among the makers'
 * colour ids, and its embedded typefaces are checked, with every font slot drawing with those very
 * typeface objects. For the makers' look and feel, the defaults are checked: full disabled alpha,
 * default fonts per id, the default font for unknown ids, and colours taken from JUCE's own ids.
 * Replacing a font entry and the default font functions are tested as well.
 */
#include <gtest/gtest.h>

#include "editor/Constants.h"
#include "editor/LookAndFeel.h"
#include "editor/VendrosilLookAndFeel.h"

namespace
{
using veskPluginSuite::LookAndFeel;

TEST(SuiteLookAndFeel, ColourSchemeSlotsHoldThePaletteAndTheRoundedAlphas)
{
    const LookAndFeel lookAndFeel;
    const auto& c = lookAndFeel.getColours();
    // Each row pairs a slot with the ARGB value it must hold; the index printed on failure names
    // the row.
    const std::pair<juce::Colour, juce::uint32> slots[] = {
        {c.primaryText, 0xFF202020},
        {c.primaryBackground, 0xFFDFDFDF},
        {c.primaryBackgroundHighlighted, 0xFFFCFCFC},
        {c.secondaryBorder, 0xFF606060},
        {c.secondaryText, 0xFFFCFCFC},
        {c.secondaryBackground, 0xFF404040},
        {c.secondaryBackgroundHighlighted, 0xFF505050},
        {c.dialogBackground, 0xFF303030},
        {c.dialogBorder, 0xFF505050},
        {c.dialogHeader, 0xFF202020},
        {c.spareDark, 0xFF202020},
        {c.spareMid, 0xFF505050},
        {c.spareAccent, 0xFFE11727},
        {c.iconNormal, 0xFFD0D0D0},
        {c.iconButtonBackground, 0x00000000},
        {c.iconHighlighted, 0xFFFCFCFC},
        {c.iconButtonBackgroundHighlighted, 0x21FCFCFC},
        {c.overlayFill, 0x80000000},
        {c.labelText, 0xFFDFDFDF},
    };
    // Adding a slot to ColourScheme without a row here fails the build, since the size no longer
    // matches 19 colours.
    static_assert(sizeof(LookAndFeel::ColourScheme) == 19 * sizeof(juce::Colour));
    for (size_t slot = 0; slot < std::size(slots); ++slot)
        EXPECT_EQ(slots[slot].first.getARGB(), slots[slot].second) << "slot " << slot;
}

TEST(SuiteLookAndFeel, SetsOnlyTheIconColourOfTheMakersIds)
{
    const LookAndFeel lookAndFeel;
    // The same value as iconNormal in the scheme, while the disabled-icon and text ids stay unset,
    // so findColour falls back for them.
    EXPECT_EQ(lookAndFeel.findColour(vendrosil::LookAndFeel::iconColourId).getARGB(), 0xFFD0D0D0u);
    EXPECT_FALSE(lookAndFeel.isColourSpecified(vendrosil::LookAndFeel::iconDisabledColourId));
    EXPECT_FALSE(lookAndFeel.isColourSpecified(vendrosil::LookAndFeel::textColourId));
}

TEST(SuiteLookAndFeel, TypefacesAreTheEmbeddedFamilies)
{
    EXPECT_EQ(LookAndFeel::regularFont().getTypefaceName(), "Plus Jakarta Sans");
    EXPECT_EQ(LookAndFeel::regularFont().getTypefaceStyle(), "Regular");
    // FreeType names the SemiBold file by its typographic family, with the weight as its style.
    EXPECT_EQ(LookAndFeel::boldFont().getTypefaceName(), "Plus Jakarta Sans");
    EXPECT_EQ(LookAndFeel::boldFont().getTypefaceStyle(), "SemiBold");
    // Distinct typeface objects show that the regular and bold fonts load separate embedded data.
    EXPECT_NE(LookAndFeel::regularFont().getTypefacePtr(), LookAndFeel::boldFont().getTypefacePtr());
    // The regular font keeps JUCE's default height, not one of the slot heights below.
    EXPECT_FLOAT_EQ(LookAndFeel::regularFont().getHeight(), juce::Font().getHeight());

    // Glyphs come from the embedded data: the letters have outlines.
    for (const auto* font : {&LookAndFeel::regularFont(), &LookAndFeel::boldFont()})
    {
        juce::GlyphArrangement glyphs;
        // At height 20, the four letters of an outline font span more than 20 units; a font
        // without glyph outlines would leave the path empty.
        glyphs.addLineOfText(font->withHeight(20.0f), "Vesk", 0.0f, 0.0f);
        juce::Path outline;
        glyphs.createPath(outline);
        EXPECT_GT(outline.getBounds().getWidth(), 20.0f);
    }
}

TEST(SuiteLookAndFeel, EveryFontSlotDrawsWithOneOfTheEmbeddedTypefaces)
{
    const LookAndFeel lookAndFeel;
    const auto& f = lookAndFeel.getFonts();
    const auto regular = LookAndFeel::regularFont().getTypefacePtr();
    const auto bold = LookAndFeel::boldFont().getTypefacePtr();

    struct Slot
    {
        const juce::Font& font;
        juce::Typeface* typeface;
        // Only plainBoldFont has 0, so it is checked against boldFont's height instead of a point
        // height.
        float pointHeight; // 0: JUCE's default height, no point height applied
    };
    const Slot slots[] = {
        {f.largeFont, regular.get(), 20.0f}, {f.bodyFont, regular.get(), 14.0f}, {f.captionFont, regular.get(), 12.0f},
        {f.plainBoldFont, bold.get(), 0.0f}, {f.linkFont, regular.get(), 12.0f}, {f.titleFont, bold.get(), 17.0f},
    };
    for (size_t i = 0; i < std::size(slots); ++i)
    {
        SCOPED_TRACE("slot " + std::to_string(i));
        // The very typeface object made from the embedded data, not a system font of that name.
        EXPECT_EQ(slots[i].font.getTypefacePtr().get(), slots[i].typeface);
        if (slots[i].pointHeight > 0.0f)
            EXPECT_NEAR(slots[i].font.getHeightInPoints(), slots[i].pointHeight, 1.0e-3f);
        else
            EXPECT_FLOAT_EQ(slots[i].font.getHeight(), LookAndFeel::boldFont().getHeight());
    }
}

TEST(SuiteLookAndFeel, LinkFontIsTheCaptionFontUnderlined)
{
    const LookAndFeel lookAndFeel;
    const auto& f = lookAndFeel.getFonts();
    EXPECT_TRUE(f.linkFont.isUnderlined());
    EXPECT_FALSE(f.captionFont.isUnderlined());
    EXPECT_FALSE(f.titleFont.isUnderlined());
    // The caption font with an underline added must equal the link font, so the two differ only in
    // underlining.
    auto underlinedCaption = f.captionFont;
    underlinedCaption.setUnderline(true);
    EXPECT_EQ(f.linkFont, underlinedCaption);
    // juce::Font's == compares only the family and style names a font holds, and those stay when
    // the embedded typeface is dropped (as withStyle does); the font then draws with whatever the
    // system finds under that name. The typeface it draws with must be the embedded one.
    const auto linkFace = f.linkFont.getTypefacePtr();
    ASSERT_NE(linkFace, nullptr);
    EXPECT_EQ(linkFace->getName(), "Plus Jakarta Sans");
    EXPECT_EQ(linkFace->getStyle(), "Regular");
    EXPECT_EQ(linkFace->getName(), f.captionFont.getTypefacePtr()->getName());
}

TEST(SuiteLookAndFeel, LargeButtonPaddingIsEightBySixteen)
{
    const auto& padding = veskPluginSuite::constants::largeButtonPadding;
    // BorderSize takes top, left, bottom and right, so this is 8 above and below and 16 at each
    // side.
    EXPECT_EQ(padding, juce::BorderSize<float>(8.0f, 16.0f, 8.0f, 16.0f));
}

TEST(MakersLookAndFeel, StartsWithDefaultFontsColoursAndFullAlpha)
{
    const vendrosil::LookAndFeel lookAndFeel;
    // An alpha of 1 means disabled components do not dim until setDisabledAlpha is called, as the
    // Dimming test in the icon tests does.
    EXPECT_EQ(lookAndFeel.getDisabledAlpha(), 1.0f);

    const auto body = lookAndFeel.findFont(vendrosil::LookAndFeel::bodyFontId);
    EXPECT_EQ(body.font, juce::Font().withPointHeight(16.0f));
    EXPECT_FALSE(body.font.isBold());
    EXPECT_EQ(body.companion, 0u);

    const auto h1 = lookAndFeel.findFont(vendrosil::LookAndFeel::h1FontId);
    EXPECT_EQ(h1.font, juce::Font().withPointHeight(57.0f).withStyle(juce::Font::bold));

    // Ids with no entry give JUCE's default font and a companion of 0 rather than failing.
    for (const int unknown : {0, 0x0EFFFFFF, 0x0F000009, -1})
    {
        const auto font = lookAndFeel.findFont(unknown);
        EXPECT_EQ(font.font, juce::Font()) << unknown;
        EXPECT_EQ(font.companion, 0u);
    }

    EXPECT_EQ(lookAndFeel.findColour(vendrosil::LookAndFeel::iconColourId), juce::Colours::black);
    EXPECT_EQ(lookAndFeel.findColour(vendrosil::LookAndFeel::iconDisabledColourId).getARGB(), 0x80000000u);
    // Ids that are not set fall back to JUCE's own label text and slider thumb colours.
    EXPECT_EQ(lookAndFeel.findColour(vendrosil::LookAndFeel::textColourId),
              lookAndFeel.findColour(juce::Label::textColourId));
    EXPECT_EQ(lookAndFeel.findColour(vendrosil::LookAndFeel::thumbColourId),
              lookAndFeel.findColour(juce::Slider::thumbColourId));
}

TEST(MakersLookAndFeel, SetFontReplacesTheEntryForItsId)
{
    vendrosil::LookAndFeel lookAndFeel;
    const auto first = juce::Font(10.0f);
    const auto second = juce::Font(22.0f, juce::Font::italic);
    lookAndFeel.setFont(0x0F000100, {first, 1});
    // A second setFont for the same id replaces both the font and the companion, so findFont
    // returns the second pair.
    lookAndFeel.setFont(0x0F000100, {second, 2});
    const auto found = lookAndFeel.findFont(0x0F000100);
    EXPECT_EQ(found.font, second);
    EXPECT_EQ(found.companion, 2u);

    lookAndFeel.setDisabledAlpha(0.4f);
    EXPECT_EQ(lookAndFeel.getDisabledAlpha(), 0.4f);
}

TEST(MakersLookAndFeel, DefaultFontFunctionsGiveEqualFontsEveryCall)
{
    using Function = vendrosil::Font (*)();
    // Each row gives a default font function, its point height and whether it is bold; H2, H4 and
    // the body font are the plain rows.
    const std::tuple<Function, float, bool> table[] = {
        {vendrosil::getDefaultH1Font, 57.0f, true},          {vendrosil::getDefaultH2Font, 48.0f, false},
        {vendrosil::getDefaultH3Font, 40.0f, true},          {vendrosil::getDefaultH4Font, 33.0f, false},
        {vendrosil::getDefaultH5Font, 28.0f, true},          {vendrosil::getDefaultSubheading1Font, 23.0f, true},
        {vendrosil::getDefaultSubheading2Font, 19.0f, true}, {vendrosil::getDefaultSubheading3Font, 14.0f, true},
        {vendrosil::getDefaultBodyFont, 16.0f, false},
    };
    for (const auto& [function, points, bold] : table)
    {
        const auto first = function();
        const auto second = function();
        // Two calls must give equal fonts, and every default has companion 0.
        EXPECT_EQ(first.font, second.font);
        EXPECT_EQ(first.companion, 0u);
        EXPECT_NEAR(first.font.getHeightInPoints(), points, 1.0e-3f);
        EXPECT_EQ(first.font.isBold(), bold);
    }
}

} // namespace
