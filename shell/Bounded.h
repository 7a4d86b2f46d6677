#pragma once

namespace utils
{

template<typename T, int Low, int High>
struct IsInRangeInclusive
{
    // Written so that a NaN fails both comparisons.
    constexpr bool operator()(T value) const noexcept
    {
        return static_cast<T>(Low) <= value && value <= static_cast<T>(High);
    }
};

/** Holds a value that satisfies the predicate; anything else is stored as zero, so producers
    clamp before they construct one. */
template<typename T, typename Predicate>
class Bounded
{
public:
    constexpr Bounded() noexcept = default;
    constexpr Bounded(T valueToUse) noexcept : value(Predicate{}(valueToUse) ? valueToUse : T{}) {}

    constexpr operator T() const noexcept { return value; }
    constexpr T get() const noexcept { return value; }

private:
    T value{};
};

/** The meter value that processors hand to the needle meters. */
using MeterValue = Bounded<float, IsInRangeInclusive<float, 0, 1>>;

} // namespace utils
