/*
 * Replaces the global new and delete operators, and on Linux wraps malloc, calloc and realloc, so
 * that each allocation made on a thread whose countingAllocations flag is set adds one to that
 * thread's allocationCount. Every new form takes memory from malloc and every delete form returns
 * it with free, so memory from any of them may be released by any other. A test switches the flag
 * on around the code it measures and reads the count afterwards.
 */
#include "tests/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace vesk::testing
{
// Thread-local, so allocations made by other threads never reach the count a test reads on its own
// thread.
thread_local bool countingAllocations = false;
thread_local int allocationCount = 0;
} // namespace vesk::testing

using vesk::testing::allocationCount;
using vesk::testing::countingAllocations;

namespace
{

void* allocate(std::size_t size)
{
    if (countingAllocations)
        ++allocationCount;
    // A zero-byte request still gets a distinct non-null pointer, as operator new requires, by
    // asking malloc for one byte.
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc{};
}
} // namespace

#if defined(__linux__)
// The program is linked with malloc, calloc and realloc wrapped so that those count too.
extern "C"
{
    // Supplied by the linker when it runs with --wrap for each symbol; they name the unwrapped C
    // library functions.
    void* __real_malloc(std::size_t);
    void* __real_calloc(std::size_t, std::size_t);
    void* __real_realloc(void*, std::size_t);

    void* __wrap_malloc(std::size_t size)
    {
        if (countingAllocations)
            ++allocationCount;
        return __real_malloc(size);
    }

    void* __wrap_calloc(std::size_t count, std::size_t size)
    {
        if (countingAllocations)
            ++allocationCount;
        return __real_calloc(count, size);
    }

    void* __wrap_realloc(void* memory, std::size_t size)
    {
        if (countingAllocations)
            ++allocationCount;
        return __real_realloc(memory, size);
    }
}
#endif

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

// The non-throwing forms too, so that nothing a counting program frees with the operators above was
// allocated elsewhere (std::stable_sort's buffer, for one).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (countingAllocations)
        ++allocationCount;
    return std::malloc(size == 0 ? 1 : size);
}
// Delegates to the single-object non-throwing form, so an array allocation is counted once, not
// twice.
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
