/*
 * Tests how Icon draws its SVG data at its own size, centred in its bounds. Black parts take the
 * icon colour of the suite look and feel, or of an owner that sets iconColourId, while other
 * colours keep theirs. The whole picture fades by that colour's alpha. A last test checks that
 * DimmableComponent lowers its alpha when disabled only under the makers' look and feel.
 */
#include "editor/Icon.h"
#include "editor/VendrosilLookAndFeel.h"

#include "tests/editor/WidgetTestSupport.h"

using vendrosil::Icon;
using veskTest::argbAt;

namespace
{
// Black square on the left, red square on the right, on a transparent 20 x 10 canvas.
constexpr char twoSquares[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10" viewBox="0 0 20 10">)"
                              R"(<rect x="0" y="0" width="10" height="10"/>)"
                              R"(<rect x="10" y="0" width="10" height="10" fill="#ff0000"/></svg>)";

struct IconRecolouring : veskTest::SuiteStyled
{
    IconRecolouring()
    {
        // The 20 x 10 picture centred in 40 x 30 starts at x = (40 - 20) / 2 = 10 and y = (30 -
        // 10) / 2 = 10, which gives the pixel positions the tests read.
        parent.setSize(40, 30);
        icon.setBounds(parent.getLocalBounds());
        add(icon);
    }
    // The length leaves out the string literal's terminating NUL, as for every Icon built from a
    // literal here.
    Icon icon{twoSquares, static_cast<int>(sizeof(twoSquares) - 1)};
};
} // namespace

TEST_F(IconRecolouring, BlackPartsTakeTheSuiteIconColourOthersStay)
{
    // Drawn at its own size, centred: the black square covers x 10..19, the red one x 20..29.
    const auto picture = veskTest::snapshot(parent);
    EXPECT_EQ(argbAt(picture, 15, 15), colours().iconNormal.getARGB());
    EXPECT_EQ(argbAt(picture, 25, 15), 0xFFFF0000u);
    EXPECT_EQ(picture.getPixelAt(5, 15).getAlpha(), 0);
    EXPECT_EQ(picture.getPixelAt(15, 5).getAlpha(), 0);
}

TEST_F(IconRecolouring, AnOwnersColourWinsAndItsAlphaIsAppliedOnce)
{
    // An alpha of 0x80 is 128 / 255, about 0.5; applying it both to the colour and again as
    // opacity would leave about 64.
    parent.setColour(vendrosil::LookAndFeel::iconColourId, juce::Colour(0x80FCFCFCu));
    const auto picture = veskTest::snapshot(parent);

    const auto inside = picture.getPixelAt(15, 15);
    EXPECT_NEAR(inside.getAlpha(), 128, 1); // 0.5, not 0.25
    EXPECT_NEAR(inside.getRed(), 0xFC, 2);
    // The red part fades with the same opacity.
    EXPECT_NEAR(picture.getPixelAt(25, 15).getAlpha(), 128, 1);
    EXPECT_EQ(picture.getPixelAt(25, 15).getRed(), 0xFF);
}

TEST_F(IconRecolouring, LetsClicksThroughAndParsesItsPictureOnce)
{
    parent.setVisible(true);
    // The point lies inside the icon yet finds the parent, so the icon takes no mouse clicks;
    // getComponentAt finds nothing in an invisible component, hence setVisible above.
    EXPECT_EQ(parent.getComponentAt(15, 15), &parent);
    ASSERT_NE(icon.getSvg(), nullptr);
    EXPECT_EQ(icon.getSvg()->getIntAttribute("width"), 20);
}

TEST(IconData, ThatDoesNotParseDrawsNothing)
{
    constexpr char notSvg[] = "not a picture";
    Icon icon{notSvg, static_cast<int>(sizeof(notSvg) - 1)};
    icon.setSize(20, 20);
    // Data that does not parse leaves no SVG, so painting draws nothing and the snapshot stays
    // transparent.
    EXPECT_EQ(icon.getSvg(), nullptr);
    EXPECT_EQ(veskTest::snapshot(icon).getPixelAt(10, 10).getAlpha(), 0);
}

TEST(Dimming, FollowsTheMakersDisabledAlphaOnlyUnderItsLookAndFeel)
{
    vendrosil::LookAndFeel makers;
    makers.setDisabledAlpha(0.4f);
    veskPluginSuite::LookAndFeel suite;

    vendrosil::DimmableComponent component;
    component.setLookAndFeel(&makers);
    component.setEnabled(false);
    EXPECT_FLOAT_EQ(component.getAlpha(), 0.4f);
    component.setEnabled(true);
    EXPECT_FLOAT_EQ(component.getAlpha(), 1.0f);

    component.setShouldDimWhenDisabled(false);
    component.setEnabled(false);
    EXPECT_FLOAT_EQ(component.getAlpha(), 1.0f);

    component.setShouldDimWhenDisabled(true);
    component.setLookAndFeel(&suite);
    // Enabling and then disabling again makes the component work out its alpha anew under the
    // suite look and feel, which leaves it at full alpha.
    component.setEnabled(true);
    component.setEnabled(false);
    EXPECT_FLOAT_EQ(component.getAlpha(), 1.0f);
    component.setLookAndFeel(nullptr);
}
