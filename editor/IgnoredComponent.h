#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vendrosil
{

/** A container that screen readers step over: they announce its children, never the container. */
class IgnoredComponent : public juce::Component
{
public:
    using juce::Component::Component;

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override
    {
        return createIgnoredAccessibilityHandler(*this);
    }
};

} // namespace vendrosil
