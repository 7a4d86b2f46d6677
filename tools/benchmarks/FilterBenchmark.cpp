// Per-sample cost of each band type and of the six-band stereo chain, next to a cascade of
// juce::dsp::IIR::Filter<double> with the same number of second-order sections, at 48 kHz in
// 512-sample blocks. After the runs the program prints each band's time as a ratio to its JUCE
// cascade from the same run.

#include "equaliser/FilterTypes.h"
#include "shell/PluginIdentity.h"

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

// The fixed seed 7 gives every benchmark and every run the same 512 samples, each in [-0.5, 0.5).
std::vector<double> makeNoise()
{
    std::mt19937 random{7};
    std::uniform_real_distribution<double> dist{-0.5, 0.5};
    std::vector<double> v(blockSize);
    for (auto& x : v)
        x = dist(random);
    return v;
}

// Configures a band at 48 kHz, then runs 200 blocks of silence (200 × 512 = 102,400 samples, about
// 2.1 s) so that whatever the band does over time after a change has settled before timing starts.
template<typename Band>
void settle(Band& band, double freq, double gain, double q)
{
    band.SetSampleRate(rate);
    band.SetFreq(freq);
    band.SetGain(gain);
    band.SetQ(q);
    std::vector<double> silence(blockSize, 0.0);
    for (int i = 0; i < 200; ++i)
        band.ProcessAudio(silence.data(), blockSize);
}

/** One JUCE filter per section: biquads, plus a first-order section where the band has one. */
struct JuceCascade
{
    // Only the number of sections matters for cost. The biquads are peaks at 1000, 1100, 1200 Hz
    // and so on, and the first-order sections are 8 kHz low-passes. Each is prepared for one
    // channel and 512-sample blocks.
    explicit JuceCascade(int numBiquads, int numFirstOrder)
    {
        using Coefficients = juce::dsp::IIR::Coefficients<double>;
        for (int i = 0; i < numBiquads; ++i)
            sections.emplace_back(Coefficients::makePeakFilter(rate, 1000.0 + 100.0 * i, 1.0, 2.0));
        for (int i = 0; i < numFirstOrder; ++i)
            sections.emplace_back(Coefficients::makeFirstOrderLowPass(rate, 8000.0));
        for (auto& s : sections)
            s.prepare({rate, static_cast<juce::uint32>(blockSize), 1});
    }

    // Wraps the caller's buffer as a one-channel block without copying it. Each section then
    // filters it in place, biquads first and first-order sections last.
    void process(double* samples)
    {
        juce::dsp::AudioBlock<double> block(&samples, 1, static_cast<std::size_t>(blockSize));
        const juce::dsp::ProcessContextReplacing<double> context(block);
        for (auto& s : sections)
            s.process(context);
    }

    std::vector<juce::dsp::IIR::Filter<double>> sections;
};

// Flushing denormals keeps slow denormal arithmetic out of the timing. Copying the same noise in
// before each block stops the in-place output from being filtered again on the next pass, while
// the band keeps its state. The copy is timed here and in juceBenchmark alike, so the ratio stays
// fair.
template<typename Band>
void bandBenchmark(benchmark::State& state, double freq, double gain, double q)
{
    const juce::ScopedNoDenormals noDenormals;
    Band band;
    settle(band, freq, gain, q);
    const auto input = makeNoise();
    std::vector<double> buffer(blockSize);
    for (auto _ : state)
    {
        std::copy(input.begin(), input.end(), buffer.begin());
        band.ProcessAudio(buffer.data(), blockSize);
        // DoNotOptimize and ClobberMemory stop the compiler from discarding the processing, since
        // its result is never read.
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    // Items are samples of one channel; for example, 1000 iterations count as 512,000 items.
    state.SetItemsProcessed(state.iterations() * blockSize);
}

// The same loop as bandBenchmark, over a JUCE cascade with the given numbers of sections.
void juceBenchmark(benchmark::State& state, int numBiquads, int numFirstOrder)
{
    const juce::ScopedNoDenormals noDenormals;
    JuceCascade cascade(numBiquads, numFirstOrder);
    const auto input = makeNoise();
    std::vector<double> buffer(blockSize);
    for (auto _ : state)
    {
        std::copy(input.begin(), input.end(), buffer.begin());
        cascade.process(buffer.data());
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * blockSize);
}

/** The processor's chain: six bands on two channels, in its processing order. */
struct Chain
{
    // Each channel has its own instance of every band, so the two channels never share filter
    // state.
    Chain()
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            settle(highPass[ch], 80.0, 0.0, 0.0);
            settle(lowMid[ch], 400.0, 6.0, 1.5);
            settle(highMid[ch], 3000.0, -4.0, 2.0);
            settle(highShelf[ch], 10000.0, 3.0, 0.0);
            settle(lowShelf[ch], 120.0, 5.0, 0.0);
            settle(lowPass[ch], 15000.0, 0.0, 0.0);
        }
    }

    // Runs band by band and does both channels for each band. The channels are independent, so
    // this order gives the same output as running channel by channel.
    void process(double* left, double* right)
    {
        double* channels[] = {left, right};
        const auto run = [&](auto& band)
        {
            for (int ch = 0; ch < 2; ++ch)
                band[ch].ProcessAudio(channels[ch], blockSize);
        };
        run(highPass);
        run(lowMid);
        run(highMid);
        run(highShelf);
        run(lowShelf);
        run(lowPass);
    }

    vesk2::CHighpass highPass[2];
    vesk2::CParametric lowMid[2];
    vesk2::CParametric highMid[2];
    vesk2::CHighShelf highShelf[2];
    vesk2::CLowShelf lowShelf[2];
    vesk2::CLowpass lowPass[2];
};

// Items count stereo frames, not samples: one 512-sample block per channel adds 512.
void BM_Vesk_Chain(benchmark::State& state)
{
    const juce::ScopedNoDenormals noDenormals;
    Chain chain;
    const auto input = makeNoise();
    std::vector<double> left(blockSize), right(blockSize);
    for (auto _ : state)
    {
        std::copy(input.begin(), input.end(), left.begin());
        std::copy(input.begin(), input.end(), right.begin());
        chain.process(left.data(), right.data());
        benchmark::DoNotOptimize(left.data());
        benchmark::DoNotOptimize(right.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * blockSize);
}

void BM_Juce_Chain(benchmark::State& state)
{
    // Per channel, the cascades below match the chain's sections. That is 1+1+1+1+2+1 = 7 biquads,
    // plus 2 first-order sections from the high-pass and low-pass.
    const juce::ScopedNoDenormals noDenormals;
    // Per channel: high-pass 2, low mid 1, high mid 1, high shelf 1, low shelf 2, low-pass 2 sections.
    JuceCascade left(7, 2), right(7, 2);
    const auto input = makeNoise();
    std::vector<double> l(blockSize), r(blockSize);
    for (auto _ : state)
    {
        std::copy(input.begin(), input.end(), l.begin());
        std::copy(input.begin(), input.end(), r.begin());
        left.process(l.data());
        right.process(r.data());
        benchmark::DoNotOptimize(l.data());
        benchmark::DoNotOptimize(r.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * blockSize);
}

// The order-3 bands pair a biquad with a first-order section; the low shelf runs two biquads.
void BM_Vesk_Highpass(benchmark::State& state) { bandBenchmark<vesk2::CHighpass>(state, 80.0, 0.0, 0.0); }
// The high-pass and low-pass baselines use one biquad plus one first-order section; the low shelf
// uses two biquads; the parametric and high shelf use one biquad each.
void BM_Juce_Highpass(benchmark::State& state) { juceBenchmark(state, 1, 1); }
void BM_Vesk_LowShelf(benchmark::State& state) { bandBenchmark<vesk2::CLowShelf>(state, 120.0, 5.0, 0.0); }
void BM_Juce_LowShelf(benchmark::State& state) { juceBenchmark(state, 2, 0); }
void BM_Vesk_Parametric(benchmark::State& state) { bandBenchmark<vesk2::CParametric>(state, 1000.0, 6.0, 2.0); }
void BM_Juce_Parametric(benchmark::State& state) { juceBenchmark(state, 1, 0); }
void BM_Vesk_HighShelf(benchmark::State& state) { bandBenchmark<vesk2::CHighShelf>(state, 10000.0, 3.0, 0.0); }
void BM_Juce_HighShelf(benchmark::State& state) { juceBenchmark(state, 1, 0); }
void BM_Vesk_Lowpass(benchmark::State& state) { bandBenchmark<vesk2::CLowpass>(state, 15000.0, 0.0, 0.0); }
void BM_Juce_Lowpass(benchmark::State& state) { juceBenchmark(state, 1, 1); }

// The registration order does not affect the ratios, because printRatios pairs the runs by name.
BENCHMARK(BM_Vesk_Highpass);
BENCHMARK(BM_Juce_Highpass);
BENCHMARK(BM_Vesk_LowShelf);
BENCHMARK(BM_Juce_LowShelf);
BENCHMARK(BM_Vesk_Parametric);
BENCHMARK(BM_Juce_Parametric);
BENCHMARK(BM_Vesk_HighShelf);
BENCHMARK(BM_Juce_HighShelf);
BENCHMARK(BM_Vesk_Lowpass);
BENCHMARK(BM_Juce_Lowpass);
BENCHMARK(BM_Vesk_Chain);
BENCHMARK(BM_Juce_Chain);

/** Prints the ratio of each of our runs to its JUCE counterpart once all runs are done. */
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Records only plain iteration runs, not aggregates such as mean or median. With repetitions,
    // a later run overwrites an earlier one of the same name. It then forwards the runs so that
    // the usual console table still prints.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                times[run.benchmark_name()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }

    // Pairs BM_Vesk_X with BM_Juce_X. A pair is skipped if either run is absent, for example when
    // filtered out, or if the baseline time is zero. For example, 2.0 against 1.6 prints 1.25.
    void printRatios() const
    {
        std::cout << "\nTime relative to the JUCE cascade (lower is faster):\n";
        for (const char* name : {"Highpass", "LowShelf", "Parametric", "HighShelf", "Lowpass", "Chain"})
        {
            const auto ours = times.find(std::string("BM_Vesk_") + name);
            const auto theirs = times.find(std::string("BM_Juce_") + name);
            if (ours != times.end() && theirs != times.end() && theirs->second > 0.0)
                std::cout << "  " << name << ": " << ours->second / theirs->second << "\n";
        }
    }

private:
    std::map<std::string, double> times;
};
} // namespace

// Initialize removes the benchmark flags from argv. The ratios can only be printed after every run
// has reported. The exit status is 0 whatever the ratios are.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
