#pragma once

#include "editor/IgnoredComponent.h"

namespace veskPluginSuite
{

/** The rounded panel the suite's dialogs are built on: a fill, an optional header band and a thin
    border ring. It paints only under the suite look-and-feel; under any other it is transparent.
    Screen readers see its children, not the panel. */
class Dialog : public vendrosil::IgnoredComponent
{
public:
    Dialog() = default;

    void setBorderWidth(juce::BorderSize<float> newBorderWidth) { borderWidth = newBorderWidth; }
    juce::BorderSize<float> getBorderWidth() const { return borderWidth; }
    void setPadding(juce::BorderSize<float> newPadding) { padding = newPadding; }
    juce::BorderSize<float> getPadding() const { return padding; }
    void setCornerRadius(float newCornerRadius) { cornerRadius = newCornerRadius; }
    float getCornerRadius() const { return cornerRadius; }
    /** 0 for a dialog without a header band. */
    void setHeaderHeight(float newHeaderHeight) { headerHeight = newHeaderHeight; }
    float getHeaderHeight() const { return headerHeight; }

    /** Where the header's children go: the band inside the border, less the padding. */
    juce::Rectangle<float> getHeaderContentBounds() const;
    /** Where the body's children go: below the band inside the border, less the padding. */
    juce::Rectangle<float> getBodyContentBounds() const;

    void paint(juce::Graphics& g) override;

private:
    juce::Rectangle<float> getInnerBounds() const;

    juce::BorderSize<float> borderWidth{1.0f};
    juce::BorderSize<float> padding{16.0f};
    float cornerRadius = 8.0f;
    float headerHeight = 52.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Dialog)
};

} // namespace veskPluginSuite
