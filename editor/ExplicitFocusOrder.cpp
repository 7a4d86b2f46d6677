/*
 * Numbers the Tab order from 1 as components are chained.
 */
#include "editor/ExplicitFocusOrder.h"

namespace vendrosil
{

ExplicitFocusOrder ExplicitFocusOrder::startingWith(juce::Component& first)
{
    first.setExplicitFocusOrder(1);
    return ExplicitFocusOrder{2};
}

ExplicitFocusOrder& ExplicitFocusOrder::then(juce::Component& component)
{
    // Post-increment: the component takes the current number and the counter moves on.
    component.setExplicitFocusOrder(next++);
    return *this;
}

} // namespace vendrosil
