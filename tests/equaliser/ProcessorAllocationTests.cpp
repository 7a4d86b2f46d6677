// The audio thread must never allocate: every allocation made while a block is processed on
// this thread is counted.

#include "tests/equaliser/ProcessorTestSupport.h"

#include <cstdlib>
#include <new>

namespace
{
thread_local bool countingAllocations = false;
thread_local int allocationCount = 0;

void* allocate(std::size_t size)
{
    if (countingAllocations)
        ++allocationCount;
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc{};
}
} // namespace

#if defined(__linux__)
// JUCE's buffers allocate with malloc itself; the test program is linked with malloc, calloc
// and realloc wrapped so that those count too.
extern "C"
{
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

namespace
{

using namespace vesk2::test;

TEST(MainProcessor, ProcessingAllocatesNothing)
{
    Equaliser equaliser;
    auto processor = equaliser.makeProcessor(44100.0, 3);
    const auto input = noise(3, 512, 5);
    auto block = input;

    for (int i = 0; i < 200; ++i)
    {
        // Settings move between blocks, so glides, re-interpolation and the gain ramp all run.
        if (i % 20 == 0)
        {
            equaliser.set("lowMidGain", float(i % 40 == 0 ? 12 : -12));
            equaliser.set("gain", float(i % 40 == 0 ? 18 : -18));
        }

        block.makeCopyOf(input, true);
        allocationCount = 0;
        countingAllocations = true;
        if (i % 3 == 0)
            processor->processBypassed(block);
        else
            processor->process(block);
        countingAllocations = false;
        ASSERT_EQ(allocationCount, 0) << "block " << i;
    }
}

} // namespace
