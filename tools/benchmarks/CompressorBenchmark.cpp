// Time per stereo frame of the compressor's process() at 48 kHz in 512-sample blocks, next to
// juce::dsp::Compressor<double> on the same signal. Compare the two in one run:
//   vesk_compressor_benchmark --benchmark_counters_tabular=true

#include "compressor/MainProcessor.h"
#include "compressor/ParameterLayout.h"
#include "shell/PluginIdentity.h"
#include "tests/MinimalProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

#include <random>

juce::String veskPluginSuite::getPluginName() { return "Vesk Benchmark"; }

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;
constexpr int numBlocks = 64; // a little under 0.7 s of signal, cycled

/** Music-like material: a loud passage, a quiet one and noise, so both compressors spend time
    above and below their thresholds. */
std::vector<juce::AudioBuffer<double>> makeSignal()
{
    // A fixed seed gives both benchmarks the same signal on every run.
    std::mt19937 random{42};
    std::normal_distribution<double> noise{0.0, 0.1};
    std::vector<juce::AudioBuffer<double>> blocks;

    for (int b = 0; b < numBlocks; ++b)
    {
        juce::AudioBuffer<double> block{2, blockSize};
        // The level alternates every 8 blocks: blocks 0–7 at 0.8, blocks 8–15 at 0.05, and so on.
        const double level = (b / 8) % 2 == 0 ? 0.8 : 0.05;
        for (int i = 0; i < blockSize; ++i)
        {
            // Time comes from the global sample index, so the sines run on unbroken from one block
            // into the next.
            const double t = (b * blockSize + i) / rate;
            block.setSample(0, i, level * std::sin(2.0 * juce::MathConstants<double>::pi * 220.0 * t) + noise(random));
            block.setSample(1, i, level * std::sin(2.0 * juce::MathConstants<double>::pi * 330.0 * t) + noise(random));
        }
        blocks.push_back(std::move(block));
    }
    return blocks;
}

template<typename Process>
void runBlocks(benchmark::State& state, Process&& process)
{
    // Building the signal happens before the timed loop, so it is not counted.
    const auto signal = makeSignal();
    juce::AudioBuffer<double> work{2, blockSize};
    const juce::ScopedNoDenormals noDenormals;

    size_t index = 0;
    for (auto _ : state)
    {
        // Each iteration starts from a fresh copy, so the processor never receives its own output.
        // Both benchmarks pay for this copy equally.
        work.makeCopyOf(signal[index], true);
        process(work);
        // Keeps the compiler from discarding the processed buffer as unused.
        benchmark::DoNotOptimize(work.getReadPointer(0));
        benchmark::ClobberMemory();
        // Cycles through the 64 blocks, so long runs repeat the same material.
        index = (index + 1) % signal.size();
    }

    state.SetItemsProcessed(state.iterations() * blockSize);
    // kIsRate divides the frame count by the elapsed time, and kInvert turns that into time per
    // frame.
    state.counters["ns_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations() * blockSize),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                        benchmark::Counter::OneK::kIs1000);
}

void BM_MainProcessor(benchmark::State& state)
{
    // Only the threshold is changed, and every other parameter keeps its layout default.
    vesk::testing::ParameterHost host{vesk3::buildParameterLayout()};
    host.set("threshold", -30.0f);
    vesk3::MainProcessor processor{host.state, rate, blockSize, 2};

    runBlocks(state, [&](juce::AudioBuffer<double>& block) { processor.process(block); });
}

void BM_JuceCompressor(benchmark::State& state)
{
    juce::dsp::Compressor<double> compressor;
    // The JUCE compressor gets a −30 dB threshold, a 1.5:1 ratio, a 7 ms attack and a 600 ms
    // release, and is prepared for stereo 512-sample blocks before use.
    compressor.setThreshold(-30.0);
    compressor.setRatio(1.5);
    compressor.setAttack(7.0);
    compressor.setRelease(600.0);
    compressor.prepare({rate, static_cast<juce::uint32>(blockSize), 2});

    runBlocks(state,
              [&](juce::AudioBuffer<double>& block)
              {
                  // The AudioBlock wraps the buffer's channels, so processing happens in place.
                  juce::dsp::AudioBlock<double> audio{block};
                  compressor.process(juce::dsp::ProcessContextReplacing<double>{audio});
              });
}
} // namespace

BENCHMARK(BM_JuceCompressor);
BENCHMARK(BM_MainProcessor);

// Google Benchmark supplies main, which runs both registered benchmarks.
BENCHMARK_MAIN();
