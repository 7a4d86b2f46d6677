// The compressor's processing must never allocate: every allocation made on this thread while a
// block is processed is counted, JUCE's own malloc calls included.

#include "compressor/MainProcessor.h"
#include "compressor/ParameterLayout.h"
#include "tests/MinimalProcessor.h"

#include "tests/AllocationCounter.h"

#include <gtest/gtest.h>

using vesk::testing::allocationCount;
using vesk::testing::countingAllocations;

namespace
{
using vesk::testing::ParameterHost;
} // namespace

TEST(CompressorProcessor, ProcessingAllocatesNothing)
{
    ParameterHost host{vesk3::buildParameterLayout()};
    vesk3::MainProcessor processor{host.state, 48000.0, 256, 2};

    // Stereo and mono blocks, shorter and longer than the 256 samples prepared, a block flagged
    // clear, and bypassed blocks; settings move between blocks.
    juce::AudioBuffer<double> stereo{2, 1000}, mono{1, 100};
    juce::Random random{11};

    for (int i = 0; i < 200; ++i)
    {
        if (i % 10 == 0)
        {
            host.set("ratio", i % 20 == 0 ? 10.0f : 2.0f);
            host.set("inputGain", i % 20 == 0 ? 12.0f : -6.0f);
            host.set("autoRelease", i % 30 == 0 ? 0.0f : 1.0f);
        }

        auto& block = i % 4 == 1 ? mono : stereo;
        for (int c = 0; c < block.getNumChannels(); ++c)
            for (int s = 0; s < block.getNumSamples(); ++s)
                block.setSample(c, s, random.nextDouble() * 2.0 - 1.0);
        if (i % 7 == 0)
            block.clear();

        allocationCount = 0;
        countingAllocations = true;
        if (i % 5 == 0)
            processor.processBypassed(block);
        else
            processor.process(block);
        countingAllocations = false;
        ASSERT_EQ(allocationCount, 0) << "block " << i;
    }
}
