/*
 * Sets the alpha from the enabled state whenever that state or the look-and-feel changes, using
 * the maker look-and-feel's disabled alpha.
 */
#include "editor/DimmableComponent.h"

#include "editor/VendrosilLookAndFeel.h"

namespace vendrosil
{

void DimmableComponent::lookAndFeelChanged() { enablementChanged(); }

void DimmableComponent::enablementChanged()
{
    auto* const lf = dynamic_cast<vendrosil::LookAndFeel*>(&getLookAndFeel());
    // When dimming is turned off, the current alpha is kept, even if it is still dimmed.
    if (lf == nullptr || !shouldDimWhenDisabled)
        return;

    setAlpha(isEnabled() ? 1.0f : lf->getDisabledAlpha());
}

} // namespace vendrosil
