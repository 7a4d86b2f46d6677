#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vendrosil
{

/** Numbers the Tab order of a panel's controls in the order they are named:
    ExplicitFocusOrder::startingWith(a).then(b).then(c) gives a, b, c the orders 1, 2, 3. */
class ExplicitFocusOrder
{
public:
    static ExplicitFocusOrder startingWith(juce::Component& first);

    ExplicitFocusOrder& then(juce::Component& component);

private:
    explicit ExplicitFocusOrder(int nextToUse) noexcept : next(nextToUse) {}

    int next;
};

} // namespace vendrosil
