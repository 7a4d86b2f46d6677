#pragma once

// Counts allocations made on the current thread while counting is on. Programs that link
// tests/AllocationCounter.cpp also count JUCE's own malloc, calloc and realloc calls when they
// are linked with those wrapped (-Wl,--wrap=malloc and so on).

namespace vesk::testing
{
extern thread_local bool countingAllocations;
extern thread_local int allocationCount;
} // namespace vesk::testing
