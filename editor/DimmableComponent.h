#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vendrosil
{

/** Fades itself out while disabled, by the disabled alpha of the maker's general look-and-feel.
    Under any other look-and-feel (the suite's included) its alpha is left alone. */
class DimmableComponent : public juce::Component
{
public:
    DimmableComponent() = default;

    void setShouldDimWhenDisabled(bool shouldDim) { shouldDimWhenDisabled = shouldDim; }
    bool getShouldDimWhenDisabled() const { return shouldDimWhenDisabled; }

    void lookAndFeelChanged() override;
    void enablementChanged() override;

private:
    bool shouldDimWhenDisabled = true;
};

} // namespace vendrosil
