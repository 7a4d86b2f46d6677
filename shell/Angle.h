/*
 * Wraps a radian value in a type that must be built explicitly but reads back implicitly as its
 * number.
 */
#pragma once

namespace utils
{

/** An angle in radians. */
template<typename T>
class Angle
{
public:
    constexpr explicit Angle(T radiansToUse) noexcept : radians(radiansToUse) {}

    constexpr operator T() const noexcept { return radians; }
    constexpr T get() const noexcept { return radians; }

private:
    T radians;
};

} // namespace utils
