#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

namespace vesk2
{

/** Table-driven IIR filter of order 2, 3 or 4.

    Coefficients are looked up in precomputed tables and interpolated between grid points of
    gain, frequency and Q. Settings never act at once: at every tick the current values glide
    toward their targets, the tables are re-interpolated when anything moved, and the live
    coefficients move a fixed part of the way toward the fresh values. Band types derive from
    this class and supply order, dimensions, grids and tables.

    SetGain, SetFreq and SetQ may be called from any thread while the audio thread processes;
    everything else belongs to the thread that owns the filter. */
class CFilter
{
public:
    CFilter();
    virtual ~CFilter();

    /** Sets mNumCoefficients and points mTables at the tables chosen by mSampleRate. */
    virtual void SetupArrays() = 0;

    void GiveFreqs(const double* values, int count);
    void GiveGains(const double* values, int count);
    void GiveQs(const double* values, int count);

    void SetSampleRate(double sampleRate);
    void SetGain(double gainDb);
    void SetFreq(double freqHz);
    void SetQ(double q);
    void SetBypassed(bool shouldBeBypassed);

    /** Filters the block in place; always returns 0. */
    int ProcessAudio(double* samples, long numSamples);
    void ProcessAudioOrder2(double* samples, long numSamples);
    void ProcessAudioOrder3(double* samples, long numSamples);
    void ProcessAudioOrder4(double* samples, long numSamples);

    void OnTick();
    void InterpolateCoefficients();
    void CalculateCoefficients();
    void SetupDest();
    void SetupDestOrder2();
    void SetupDestOrder3();
    void SetupDestOrder4();
    void Update(double gain, double freq, double q, bool force);
    bool HasChanged(double gain, double freq, double q) const;

    void FindValueInArray(double value, const double* array, int count, double* fraction, int* index) const;
    void Clamp(double low, double* value, double high) const;
    double Interpolate(double current, double target) const;

protected:
    static constexpr int kMaxSlots = 11;
    static constexpr int kMaxTables = 10;

    bool mBypassed = false;
    double mInterpolated[kMaxSlots] = {};
    double* mDest[kMaxSlots] = {};
    const double* mTables[kMaxTables] = {};
    double mSampleRate = 0.0;
    int mNumCoefficients = 0;
    bool mUseGain = false;
    bool mUseFreq = false;
    bool mUseQ = false;
    int mTickInterval = 256;
    int mTickCounter = 0;
    std::vector<double> mGainGrid;
    std::vector<double> mFreqGrid;
    std::vector<double> mQGrid;
    std::int16_t mOrder = 0;
    double mGain = 0.0;
    double mFreq = 0.0;
    double mQ = 0.0;
    // Written by parameter listeners on any thread, read at the next tick.
    std::atomic<double> mTargetGain{0.0};
    std::atomic<double> mTargetFreq{0.0};
    std::atomic<double> mTargetQ{0.0};
    double mMix = 1.0;
    double mX[2][3] = {};
    double mY[2][2] = {};
    double mNum[2][3] = {{1.0, 0.0, 0.0}, {0.0, 0.0, 0.0}};
    double mDen[2][3] = {{1.0, 0.0, 0.0}, {0.0, 0.0, 0.0}};
    double mSmoothing = 0.6703200460356393; // e^-0.4

private:
    void InterpolateAt(int qi, double fq, int gi, double fg, int fi, double ff);
    void InvertFirstSection();
    void Recompute();
};

} // namespace vesk2
