#pragma once

#include "equaliser/FilterTypes.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace vesk2::test
{

constexpr double kRates[] = {44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0};

/** A band type with the engine's state opened up for inspection. */
template<typename Band>
struct Probe : Band
{
    using CFilter::mBypassed;
    using CFilter::mDen;
    using CFilter::mFreq;
    using CFilter::mGain;
    using CFilter::mInterpolated;
    using CFilter::mMix;
    using CFilter::mNum;
    using CFilter::mNumCoefficients;
    using CFilter::mQ;
    using CFilter::mTables;
    using CFilter::mTickCounter;
    using CFilter::mX;
    using CFilter::mY;
};

inline void processSilence(CFilter& filter, long numSamples)
{
    std::vector<double> block(4096, 0.0);
    while (numSamples > 0)
    {
        const long n = std::min<long>(numSamples, static_cast<long>(block.size()));
        filter.ProcessAudio(block.data(), n);
        numSamples -= n;
    }
}

/** Long enough for every band to finish its glide and for the live coefficients to settle
    (order 2 and 3: 39 glide ticks plus smoothing; order 4: its slow smoothing). */
constexpr long kSettleSamples = 120 * 257;

/** Builds a band at the rate with the settings and lets it settle on silence. */
template<typename Band>
void settle(Band& filter, double sampleRate, double freq, double gain = 0.0, double q = 0.0)
{
    filter.SetSampleRate(sampleRate);
    filter.SetFreq(freq);
    filter.SetGain(gain);
    filter.SetQ(q);
    processSilence(filter, kSettleSamples);
}

/** Impulse response of a settled filter, long enough for the slowest pole of a band at the
    given frequency to die out (every band's poles lie above a twentieth of its frequency). */
inline std::vector<double> impulseResponse(CFilter& filter, double sampleRate, double bandFreq = 1.0)
{
    const double seconds = std::clamp(150.0 / bandFreq, 0.05, 1.2);
    std::vector<double> h(static_cast<std::size_t>(sampleRate * seconds), 0.0);
    h[0] = 1.0;
    filter.ProcessAudio(h.data(), static_cast<long>(h.size()));
    return h;
}

/** Complex response at one frequency, from an impulse response. */
inline std::complex<double> responseAt(const std::vector<double>& h, double freq, double sampleRate)
{
    // Rotating phasor; renormalised now and then so that its magnitude does not drift.
    const double w = 2.0 * M_PI * freq / sampleRate;
    const std::complex<double> step(std::cos(w), -std::sin(w));
    std::complex<double> phasor(1.0, 0.0), sum(0.0, 0.0);
    for (std::size_t n = 0; n < h.size(); ++n)
    {
        sum += h[n] * phasor;
        phasor *= step;
        if ((n & 1023) == 1023)
            phasor /= std::abs(phasor);
    }
    return sum;
}

inline double responseDb(const std::vector<double>& h, double freq, double sampleRate)
{
    return 20.0 * std::log10(std::abs(responseAt(h, freq, sampleRate)));
}

/** Measured gain in dB of a freshly settled band at the frequencies asked for. */
template<typename Band>
std::vector<double> measureDb(double sampleRate, double freq, double gain, double q, const std::vector<double>& at)
{
    Band filter;
    settle(filter, sampleRate, freq, gain, q);
    const auto h = impulseResponse(filter, sampleRate, freq);
    std::vector<double> result;
    result.reserve(at.size());
    for (const double f : at)
        result.push_back(responseDb(h, f, sampleRate));
    return result;
}

} // namespace vesk2::test
