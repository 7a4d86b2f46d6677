// The settled response of the whole processor, measured from its impulse response, against
// the shapes its bands are meant to have.

#include "tests/equaliser/ProcessorTestSupport.h"

#include <cmath>
#include <complex>

namespace
{

using namespace vesk2::test;
using Complex = std::complex<double>;

constexpr double pi = juce::MathConstants<double>::pi;

/** Impulse response of a processor built with the settings, once every band has settled. */
std::vector<double> settledImpulseResponse(double sampleRate, const std::map<juce::String, float>& settings)
{
    Equaliser equaliser;
    equaliser.set(settings);
    auto processor = equaliser.makeProcessor(sampleRate, 1);

    run(*processor, constant(1, int(sampleRate * 0.7), 0.0), 512);

    Signal impulse(1, int(sampleRate));
    impulse.clear();
    impulse.setSample(0, 0, 1.0);
    const auto response = run(*processor, impulse, 512);
    return {response.getReadPointer(0), response.getReadPointer(0) + response.getNumSamples()};
}

double responseDb(const std::vector<double>& h, double frequency, double sampleRate)
{
    // A rotating phasor, put back on the unit circle now and then.
    const auto step = std::polar(1.0, -2.0 * pi * frequency / sampleRate);
    Complex phasor{1.0, 0.0}, sum;
    for (size_t n = 0; n < h.size(); ++n)
    {
        sum += h[n] * phasor;
        phasor *= step;
        if ((n & 1023) == 1023)
            phasor /= std::abs(phasor);
    }
    return 20.0 * std::log10(std::abs(sum));
}

Complex biquad(double b0, double b1, double b2, double a1, double a2, Complex z)
{
    return (b0 + b1 / z + b2 / (z * z)) / (1.0 + a1 / z + a2 / (z * z));
}

Complex firstOrder(double c0, double c1, double d1, Complex z) { return (c0 + c1 / z) / (1.0 + d1 / z); }

/** Third-order Butterworth high-pass by the bilinear transform without prewarping. */
Complex highPass(double cutoff, double frequency, double sampleRate)
{
    const auto z = std::polar(1.0, 2.0 * pi * frequency / sampleRate);
    const double k = pi * cutoff / sampleRate;
    const double n = 1.0 + k + k * k;
    return biquad(1.0 / n, -2.0 / n, 1.0 / n, 2.0 * (k * k - 1.0) / n, (1.0 - k + k * k) / n, z) *
           firstOrder(1.0 / (1.0 + k), -1.0 / (1.0 + k), (k - 1.0) / (k + 1.0), z);
}

/** Three coinciding real poles at the cutoff, prewarped. */
Complex lowPass(double cutoff, double frequency, double sampleRate)
{
    const auto z = std::polar(1.0, 2.0 * pi * frequency / sampleRate);
    const double k = std::tan(pi * cutoff / sampleRate);
    const double m = (1.0 + k) * (1.0 + k);
    return biquad(k * k / m, 2.0 * k * k / m, k * k / m, 2.0 * (k * k - 1.0) / m, (1.0 - k) * (1.0 - k) / m, z) *
           firstOrder(k / (1.0 + k), k / (1.0 + k), (k - 1.0) / (k + 1.0), z);
}

const double sampleRates[] = {44100.0, 96000.0};
const double probes[] = {10.0,   20.0,   40.0,   95.0,    300.0,   600.0,  1000.0,
                         2400.0, 4800.0, 6800.0, 10000.0, 15000.0, 18000.0};

TEST(ProcessorResponse, HighPassAndLowPassFollowTheirDesignAtTheirGridFrequencies)
{
    // The low-pass parameter's default of 22 kHz lies above the top of its grid, so at the
    // defaults the low-pass acts at 18 kHz.
    const std::pair<float, float> cases[] = {
        {20.0f, 22000.0f}, {160.0f, 22000.0f}, {56.0f, 6400.0f}, {270.0f, 10000.0f}};

    for (const double sampleRate : sampleRates)
    {
        for (const auto& [highPassFrequency, lowPassFrequency] : cases)
        {
            const auto h = settledImpulseResponse(
                sampleRate, {{"hiPassFreq", highPassFrequency}, {"lowPassFreq", lowPassFrequency}});
            const double lowPassActsAt = juce::jmin(double(lowPassFrequency), 18000.0);

            for (const double f : probes)
            {
                const double expected = 20.0 * std::log10(std::abs(highPass(highPassFrequency, f, sampleRate) *
                                                                   lowPass(lowPassActsAt, f, sampleRate)));
                EXPECT_NEAR(responseDb(h, f, sampleRate), expected, 0.01)
                    << highPassFrequency << " / " << lowPassFrequency << " Hz, at " << f << " Hz, " << sampleRate
                    << " Hz";
            }

            if (highPassFrequency < 100.0f && lowPassFrequency > 18000.0f)
            {
                EXPECT_NEAR(responseDb(h, highPassFrequency, sampleRate), -3.0, 0.05) << sampleRate;
                EXPECT_NEAR(responseDb(h, highPassFrequency / 2.0, sampleRate), -18.1, 0.2) << sampleRate;
                EXPECT_NEAR(responseDb(h, 1000.0, sampleRate), 0.0, 0.05) << sampleRate;
                EXPECT_NEAR(responseDb(h, 18000.0, sampleRate), -9.0, 0.05) << sampleRate;
            }
        }
    }
}

TEST(ProcessorResponse, EachBandAddsItsShapeAndTogetherTheyAddUp)
{
    struct Band
    {
        std::map<juce::String, float> settings;
        std::vector<std::pair<double, std::pair<double, double>>> expected; // Hz -> dB, tolerance
    };
    const Band bands[] = {
        // Parametric peaks: about 16.5 dB at Q 4, 15.1 at Q 2 for a 16 dB setting.
        {{{"lowMidFreq", 600.0f}, {"lowMidGain", 16.0f}, {"lowMidQ", 4.0f}},
         {{600.0, {16.5, 0.15}}, {40.0, {0.0, 0.1}}, {10000.0, {0.0, 0.1}}}},
        {{{"hiMidFreq", 4800.0f}, {"hiMidGain", -16.0f}, {"hiMidQ", 2.0f}},
         {{4800.0, {-15.1, 0.15}}, {100.0, {0.0, 0.1}}}},
        // Shelves: the setting's gain on their side, nothing on the other.
        {{{"lowShelfFreq", 95.0f}, {"lowShelfGain", 6.0f}}, {{9.5, {6.0, 0.15}}, {9500.0, {0.0, 0.1}}}},
        {{{"lowShelfFreq", 95.0f}, {"lowShelfGain", -6.0f}}, {{9.5, {-6.0, 0.15}}, {9500.0, {0.0, 0.1}}}},
        {{{"hiShelfFreq", 6800.0f}, {"hiShelfGain", 8.0f}}, {{6800.0, {8.0, 0.5}}, {20.0, {0.0, 0.1}}}},
        // High-pass and low-pass moved: nothing changes far from them.
        {{{"hiPassFreq", 160.0f}}, {{2000.0, {0.0, 0.05}}}},
        {{{"lowPassFreq", 6400.0f}}, {{100.0, {0.0, 0.05}}}},
    };

    for (const double sampleRate : sampleRates)
    {
        const auto flat = settledImpulseResponse(sampleRate, {});
        const auto relativeDb = [&](const std::vector<double>& h, double f)
        { return responseDb(h, f, sampleRate) - responseDb(flat, f, sampleRate); };

        std::map<juce::String, float> everything;
        std::vector<double> sumOfBandsDb(std::size(probes), 0.0);

        for (const auto& band : bands)
        {
            if (band.settings.count("lowShelfGain") != 0 && band.settings.at("lowShelfGain") < 0.0f)
                continue; // the boost stands for the low shelf in the combined run below

            const auto h = settledImpulseResponse(sampleRate, band.settings);
            for (const auto& [frequency, dbAndTolerance] : band.expected)
                EXPECT_NEAR(relativeDb(h, frequency), dbAndTolerance.first, dbAndTolerance.second)
                    << band.settings.begin()->first << " at " << frequency << " Hz, " << sampleRate << " Hz";

            for (size_t i = 0; i < std::size(probes); ++i)
                sumOfBandsDb[i] += relativeDb(h, probes[i]);
            everything.insert(band.settings.begin(), band.settings.end());
        }

        const auto lowShelfCut = settledImpulseResponse(sampleRate, bands[3].settings);
        for (const auto& [frequency, dbAndTolerance] : bands[3].expected)
            EXPECT_NEAR(relativeDb(lowShelfCut, frequency), dbAndTolerance.first, dbAndTolerance.second)
                << "low shelf cut at " << frequency << " Hz, " << sampleRate << " Hz";

        // A cascade multiplies: every band at once gives the sum of the bands in dB.
        const auto all = settledImpulseResponse(sampleRate, everything);
        for (size_t i = 0; i < std::size(probes); ++i)
            EXPECT_NEAR(relativeDb(all, probes[i]), sumOfBandsDb[i], 0.01)
                << "all bands at " << probes[i] << " Hz, " << sampleRate << " Hz";
    }
}

} // namespace
