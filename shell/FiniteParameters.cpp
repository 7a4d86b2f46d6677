#include "shell/FiniteParameters.h"

#include <atomic>
#include <cmath>

namespace veskPluginSuite
{
namespace
{
// JUCE keeps a parameter's value in a private member that only its own private setValue writes,
// and an override cannot call that function. An explicit instantiation is the one place where the
// language allows naming a private member, so the member is reached through one here; if JUCE
// renames it, this stops compiling rather than misbehaving.
template<typename Tag, typename Tag::Member member>
struct ValueMember
{
    friend typename Tag::Member valueMember(Tag) noexcept { return member; }
};

struct FloatValue
{
    using Member = std::atomic<float> juce::AudioParameterFloat::*;
    friend Member valueMember(FloatValue) noexcept;
};

struct BoolValue
{
    using Member = std::atomic<float> juce::AudioParameterBool::*;
    friend Member valueMember(BoolValue) noexcept;
};

template struct ValueMember<FloatValue, &juce::AudioParameterFloat::value>;
template struct ValueMember<BoolValue, &juce::AudioParameterBool::value>;
} // namespace

// Both do what JUCE's own setValue does, for finite values only.

void FiniteParameterFloat::setValue(float newValue)
{
    if (!std::isfinite(newValue))
        return;

    (this->*valueMember(FloatValue{})) = convertFrom0to1(newValue);
    valueChanged(get());
}

void FiniteParameterBool::setValue(float newValue)
{
    if (!std::isfinite(newValue))
        return;

    (this->*valueMember(BoolValue{})) = newValue;
    valueChanged(get());
}

} // namespace veskPluginSuite
