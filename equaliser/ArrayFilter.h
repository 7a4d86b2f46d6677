#pragma once

#include <cstddef>

namespace vesk2
{

/** N filters of one band type side by side, one per channel, owned by value. */
template<typename T, int N>
class ArrayFilter
{
public:
    static_assert(N > 0, "an ArrayFilter holds at least one filter");

    ArrayFilter() = default;
    ~ArrayFilter() = default;
    ArrayFilter(const ArrayFilter&) = delete;
    ArrayFilter& operator=(const ArrayFilter&) = delete;

    T& operator[](int channel) noexcept { return filters[static_cast<std::size_t>(channel)]; }
    const T& operator[](int channel) const noexcept { return filters[static_cast<std::size_t>(channel)]; }

    static constexpr int size() noexcept { return N; }

private:
    T filters[N];
};

} // namespace vesk2
