#include "editor/KeyMapper.h"

namespace vendrosil
{

KeyMapper::KeyMapper(juce::Component& componentToServe) : component(&componentToServe)
{
    mappings.max_load_factor(1.0f);
    component->addKeyListener(this);
}

KeyMapper::~KeyMapper() { component->removeKeyListener(this); }

void KeyMapper::setMapping(juce::KeyPress key, std::function<void()> action)
{
    mappings.insert_or_assign(key, std::move(action));
}

bool KeyMapper::keyPressed(const juce::KeyPress& key, juce::Component* originatingComponent)
{
    if (originatingComponent != component)
        return false;

    const auto found = mappings.find(key);
    if (found == mappings.end())
        return false;

    // A disabled control (a panel under a dialog) may still get the focus back when its window
    // does; it takes its keys without acting, so JUCE's own handling of them does not act either.
    if (!component->isEnabled())
        return true;

    // A copy, so the action may remap keys or delete the control (and this mapper) while it runs.
    const auto action = found->second;
    if (action)
        action();
    return true;
}

} // namespace vendrosil
