// The audio thread must never allocate: every allocation made while a block is processed on
// this thread is counted.

#include "tests/AllocationCounter.h"
#include "tests/equaliser/ProcessorTestSupport.h"

using vesk::testing::allocationCount;
using vesk::testing::countingAllocations;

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
