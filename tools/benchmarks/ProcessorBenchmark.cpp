// Cost of the equaliser's whole processor per stereo block at 48 kHz in 512-sample blocks,
// next to a JUCE baseline from the same run: nine juce::dsp::IIR::Filter<double> biquads per
// channel and a juce::SmoothedValue output gain. Each is timed with its output gain settled and
// with it ramping all the time; the ratios to the baseline are printed after the runs.

#include "equaliser/MainProcessor.h"
#include "equaliser/ParameterLayout.h"
#include "shell/PluginIdentity.h"
#include "tests/MinimalProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

#include <iostream>
#include <map>
#include <random>

// Defines veskPluginSuite::getPluginName for this program, with a name of its own.
juce::String veskPluginSuite::getPluginName() { return "Vesk Benchmark"; }

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

// Fills channel 0 and then channel 1 from one generator, so the two channels differ, but the fixed
// seed makes every run identical.
juce::AudioBuffer<double> makeNoise()
{
    std::mt19937 random{7};
    std::uniform_real_distribution<double> dist{-0.5, 0.5};
    juce::AudioBuffer<double> noise(2, blockSize);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockSize; ++i)
            noise.setSample(channel, i, dist(random));
    return noise;
}

// The parameters are set on the host before the processor is built. The values mirror the chain in
// FilterBenchmark, plus an output gain of 6.
void BM_Vesk_Process(benchmark::State& state, bool ramping)
{
    const juce::ScopedNoDenormals noDenormals;
    vesk::testing::ParameterHost host{vesk2::buildParameterLayout()};
    for (const auto& [id, value] : std::initializer_list<std::pair<const char*, float>>{{"hiPassFreq", 80.0f},
                                                                                        {"lowShelfGain", 5.0f},
                                                                                        {"lowMidFreq", 400.0f},
                                                                                        {"lowMidGain", 6.0f},
                                                                                        {"hiMidFreq", 3000.0f},
                                                                                        {"hiMidGain", -4.0f},
                                                                                        {"hiShelfGain", 3.0f},
                                                                                        {"lowPassFreq", 15000.0f},
                                                                                        {"gain", 6.0f}})
        host.set(id, value);

    vesk2::MainProcessor processor(host.state, rate, blockSize, 2);
    const auto input = makeNoise();
    juce::AudioBuffer<double> buffer(2, blockSize);

    // Let the bands glide in and the gain arrive before timing.
    for (int i = 0; i < 200; ++i)
    {
        // Passing true lets makeCopyOf reuse the buffer's storage, so no allocation happens inside
        // the loop.
        buffer.makeCopyOf(input, true);
        processor.process(buffer);
    }

    // The first timed block aims the gain at 18, the next at -18, and so on.
    bool up = false;
    for (auto _ : state)
    {
        if (ramping)
        {
            // Each block turns the ramp around, so it never arrives.
            state.PauseTiming();
            host.set("gain", (up = !up) ? 18.0f : -18.0f);
            state.ResumeTiming();
        }
        buffer.makeCopyOf(input, true);
        processor.process(buffer);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * blockSize);
}

// Nine peak biquads per channel, at 100, 1100, …, 8100 Hz, the same count as the nine sections in
// FilterBenchmark's chain per channel.
void BM_Juce_Process(benchmark::State& state, bool ramping)
{
    const juce::ScopedNoDenormals noDenormals;
    using Coefficients = juce::dsp::IIR::Coefficients<double>;

    std::vector<juce::dsp::IIR::Filter<double>> sections[2];
    for (auto& channel : sections)
    {
        for (int i = 0; i < 9; ++i)
            channel.emplace_back(Coefficients::makePeakFilter(rate, 100.0 + 1000.0 * i, 1.0, 1.5));
        for (auto& section : channel)
            section.prepare({rate, static_cast<juce::uint32>(blockSize), 1});
    }

    // Starts at 2.0, about +6.02 dB, matching the gain of 6 on the other side. Its 0.2 s ramp is
    // 9600 samples at 48 kHz, far longer than one block. A target that flips each block therefore
    // never arrives.
    juce::SmoothedValue<double, juce::ValueSmoothingTypes::Multiplicative> gain(2.0);
    gain.reset(rate, 0.2);

    const auto input = makeNoise();
    juce::AudioBuffer<double> buffer(2, blockSize);

    bool up = false;
    for (auto _ : state)
    {
        if (ramping)
            gain.setTargetValue((up = !up) ? 8.0 : 0.125);

        buffer.makeCopyOf(input, true);
        // Each filter was prepared for one channel, so each channel is given to its own cascade as
        // a single-channel block.
        juce::dsp::AudioBlock<double> block(buffer);
        for (size_t channel = 0; channel < 2; ++channel)
        {
            auto single = block.getSingleChannelBlock(channel);
            const juce::dsp::ProcessContextReplacing<double> context(single);
            for (auto& section : sections[channel])
                section.process(context);
        }
        gain.applyGain(buffer, blockSize);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * blockSize);
}

// These names become "BM_Vesk_Process/Settled" and so on, which is what printRatios looks up.
BENCHMARK_CAPTURE(BM_Vesk_Process, Settled, false);
BENCHMARK_CAPTURE(BM_Juce_Process, Settled, false);
BENCHMARK_CAPTURE(BM_Vesk_Process, Ramping, true);
BENCHMARK_CAPTURE(BM_Juce_Process, Ramping, true);

/** Prints our time as a ratio to the JUCE baseline of the same run. */
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Keeps per-iteration CPU time for plain iteration runs only, then prints the normal table.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                times[run.benchmark_name()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints a ratio only when both runs exist and the baseline time is above zero.
    void printRatios() const
    {
        std::cout << "\nProcessor time relative to the JUCE baseline (lower is faster):\n";
        for (const char* name : {"Settled", "Ramping"})
        {
            const auto ours = times.find(std::string("BM_Vesk_Process/") + name);
            const auto theirs = times.find(std::string("BM_Juce_Process/") + name);
            if (ours != times.end() && theirs != times.end() && theirs->second > 0.0)
                std::cout << "  " << name << ": " << ours->second / theirs->second << "\n";
        }
    }

private:
    std::map<std::string, double> times;
};
} // namespace

// The ratios are printed after RunSpecifiedBenchmarks returns, once every run has been recorded.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
