// Pictures of the frame on the (virtual) screen, one per dialog state, for a person to look at;
// the checks measure what the pictures must show.

#include "tests/editor/FrameTestSupport.h"

#include <Vesk2BinaryData.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace veskPluginSuite::test
{
namespace
{

using vendrosil::analytics::Model;

float brightness(const juce::Image& picture, juce::Point<int> at)
{
    return picture.getPixelAt(at.x, at.y).getBrightness();
}

/** The pixels of an area drawn fully in the header's icon grey: the inside of the logo's letters
    or of the cog, which the overlay would halve. */
std::vector<juce::Point<int>> iconPixels(const juce::Image& picture, juce::Rectangle<int> area)
{
    const auto iconGrey = juce::Colour(0xffd0d0d0);
    std::vector<juce::Point<int>> found;
    area = area.getIntersection(picture.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (picture.getPixelAt(x, y) == iconGrey)
                found.push_back({x, y});
    return found;
}

using FrameScreenshots = FrameTest;

TEST_F(FrameScreenshots, EachDialogShowsOverTheDimmedPanelBelowTheHeader)
{
    const auto filter = makeFilter();
    // The consent is never given here, so nothing is sent while the editor is on screen.
    HostWindow window;
    TestEditor editor{*filter};
    // A real panel picture behind the test panel, so the pictures look as the product does.
    editor.setBackgroundImage(juce::ImageFileFormat::loadFrom(vesk2::binaryData::background2x_png,
                                                              size_t(vesk2::binaryData::background2x_pngSize)),
                              2.0);
    const FrameParts parts{editor};
    window.show(editor);

    const auto withForm = render(editor);
    writePicture(withForm, "frame-consent-form.png");

    click(parts.preferencesButton());
    const auto withPreferences = render(editor);
    writePicture(withPreferences, "frame-preferences.png");

    filter->getPluginState().getAnalytics().setConsent(Model::refused);
    click(parts.button(parts.preferences, "Close Preferences"));
    const auto withoutDialogs = render(editor);
    writePicture(withoutDialogs, "frame-no-dialog.png");

    // A point of the panel outside both dialogs is half as bright under the overlay.
    const juce::Point<int> panelPoint{60, 300};
    const float clear = brightness(withoutDialogs, panelPoint);
    ASSERT_GT(clear, 0.1f);
    EXPECT_NEAR(brightness(withForm, panelPoint), clear * 0.5f, 0.03f);
    EXPECT_NEAR(brightness(withPreferences, panelPoint), clear * 0.5f, 0.03f);

    // The header is never dimmed: the logo and the cog keep their full grey under either dialog.
    ASSERT_NE(parts.header.getLogo(), nullptr);
    const auto& cog = parts.preferencesButton();
    const std::pair<const char*, juce::Rectangle<int>> headerParts[] = {
        {"logo", editor.getLocalArea(&parts.header, parts.header.getLogo()->getBoundsInParent())},
        {"cog", editor.getLocalArea(&cog, cog.getLocalBounds())},
    };
    for (const auto& [name, area] : headerParts)
    {
        const auto inked = iconPixels(withoutDialogs, area);
        ASSERT_GE(inked.size(), 10u) << name << " in " << area.toString();
        for (const auto& [dialog, picture] : {std::pair{"form", &withForm}, {"preferences", &withPreferences}})
        {
            const auto changed =
                std::count_if(inked.begin(), inked.end(),
                              [&, p = picture](juce::Point<int> at)
                              { return p->getPixelAt(at.x, at.y) != withoutDialogs.getPixelAt(at.x, at.y); });
            EXPECT_EQ(changed, 0) << "of " << inked.size() << " pixels of the " << name << " with the " << dialog
                                  << " open; first at " << inked.front().toString() << " is now "
                                  << picture->getPixelAt(inked.front().x, inked.front().y).toDisplayString(true);
        }
    }

    // The border around the panel stays black.
    for (const auto* picture : {&withForm, &withPreferences, &withoutDialogs})
        EXPECT_EQ(picture->getPixelAt(5, 200).getARGB(), 0xff000000u);

    // Each dialog's own fill where only that dialog lies: the form's centre column, the
    // preferences body below its header band.
    const auto dialogFill = juce::Colour(0xff303030);
    EXPECT_EQ(withForm.getPixelAt(230, 290), dialogFill);
    EXPECT_EQ(withPreferences.getPixelAt(300, 250), dialogFill);
    EXPECT_NE(withoutDialogs.getPixelAt(300, 250), dialogFill);
}

} // namespace
} // namespace veskPluginSuite::test
