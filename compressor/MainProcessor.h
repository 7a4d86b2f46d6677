#pragma once

#include "compressor/CComp.h"
#include "shell/AudioProcessor.h"
#include "shell/Bounded.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace vesk3
{

/** Gives the buffer the shape numChannels x numSamples and writes 0 into every sample. */
void fillWithZeros(juce::AudioBuffer<double>& buffer, int numChannels, int numSamples);

/** Copies up to the stereo buffer's length of the source, from sourceStart on, into both stereo
    channels; a mono source feeds both. */
void copyToStereoBuffer(const juce::AudioBuffer<double>& source, juce::AudioBuffer<double>& stereo,
                        int sourceStart = 0) noexcept;

/** Copies the stereo buffer back into the first one or two channels of the destination, from
    destinationStart on. */
void copyFromStereoBuffer(const juce::AudioBuffer<double>& stereo, juce::AudioBuffer<double>& destination,
                          int destinationStart = 0) noexcept;

/** The compressor's processor: binds the nine parameters to a CComp and runs host blocks through
    it in a private stereo work buffer. */
class MainProcessor : public veskPluginSuite::AudioProcessor, private juce::AudioProcessorValueTreeState::Listener
{
public:
    MainProcessor(juce::AudioProcessorValueTreeState& state, double sampleRate, int blockSize,
                  int numChannels) noexcept;
    ~MainProcessor() override;

    void process(juce::AudioBuffer<double>& buffer) noexcept override;
    void processBypassed(juce::AudioBuffer<double>& buffer) noexcept override;

    utils::MeterValue getOutputLevel() const noexcept;
    utils::MeterValue getGainReduction() const noexcept;

private:
    void parameterChanged(const juce::String& parameterID, float newValue) override;

    void applyInputGain() noexcept;
    void applyRatio() noexcept;
    void applyThreshold() noexcept;
    void applyAutoRelease() noexcept;
    void applyAttack() noexcept;
    void applyRelease() noexcept;
    void applyIoMetering() noexcept;
    void applyMakeUpGain() noexcept;
    void applyBlend() noexcept;

    /** Compresses numSamples samples of the block from start on; numSamples fits the work buffer. */
    void processPiece(juce::AudioBuffer<double>& buffer, int start, int numSamples) noexcept;

    juce::AudioProcessorValueTreeState& parameterState;
    juce::AudioParameterFloat* inputGainParameter;
    juce::AudioParameterFloat* ratioParameter;
    juce::AudioParameterFloat* thresholdParameter;
    juce::AudioParameterBool* autoReleaseParameter;
    juce::AudioParameterFloat* attackParameter;
    juce::AudioParameterFloat* releaseParameter;
    juce::AudioParameterBool* ioMeteringParameter;
    juce::AudioParameterFloat* makeUpGainParameter;
    juce::AudioParameterFloat* blendParameter;

    CComp compressor;
    juce::AudioBuffer<double> stereoBuffer;

    // Defined before the first block: silence on the level meter, no gain reduction.
    std::atomic<float> outputLevel{0.0f};
    std::atomic<float> gainReduction{1.0f};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MainProcessor)
};

} // namespace vesk3
