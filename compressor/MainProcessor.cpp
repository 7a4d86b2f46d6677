/*
 * Connects the parameter tree to a CComp and feeds host blocks through it. The constructor caches
 * the parameter pointers, pushes every current value into the compressor, sizes a two-channel work
 * buffer and only then subscribes to the nine parameters. Later changes arrive through
 * parameterChanged and pass through the same apply methods. process cuts each block into pieces
 * the work buffer can hold, copies each piece in, compresses it in place and copies it back. It
 * then publishes the compressor's meter values through atomics, which the editor reads with
 * clamping.
 */
#include "compressor/MainProcessor.h"

#include <algorithm>

namespace vesk3
{
namespace
{
// These ids must match those in ParameterLayout.cpp. An id that matches nothing leaves its pointer
// null, and that setting then never reaches the compressor.
const juce::String inputGainID{"inputGain"};
const juce::String ratioID{"ratio"};
const juce::String thresholdID{"threshold"};
const juce::String autoReleaseID{"autoRelease"};
const juce::String attackID{"attack"};
const juce::String releaseID{"release"};
const juce::String ioMeteringID{"ioMetering"};
const juce::String makeUpGainID{"makeUpGain"};
const juce::String blendID{"blend"};

template<typename ParameterType>
ParameterType* findParameter(juce::AudioProcessorValueTreeState& state, const juce::String& parameterID)
{
    // Yields null both for an unknown id and for a parameter of another type. The apply methods
    // check for this.
    return dynamic_cast<ParameterType*>(state.getParameter(parameterID));
}

// Values above 1 become 1, and negatives become 0. For example, 1.3 gives 1 and -0.2 gives 0.
utils::MeterValue clampToMeter(float value) noexcept
{
    if (!(value >= 0.0f)) // NaN included
        return 0.0f;

    return std::min(value, 1.0f);
}
} // namespace

void fillWithZeros(juce::AudioBuffer<double>& buffer, int numChannels, int numSamples)
{
    // setSize may leave old or uninitialised samples behind, which is why every channel is zeroed
    // explicitly.
    buffer.setSize(numChannels, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
        std::fill_n(buffer.getWritePointer(channel), numSamples, 0.0);
}

void copyToStereoBuffer(const juce::AudioBuffer<double>& source, juce::AudioBuffer<double>& stereo,
                        int sourceStart) noexcept
{
    const int numSourceChannels = source.getNumChannels();
    // The copy length is the work buffer's length, limited to what remains of the source after
    // sourceStart. For example, a 512-sample work buffer, a 700-sample source and a sourceStart of
    // 512 give 188.
    const int numSamples = std::min(stereo.getNumSamples(), source.getNumSamples() - sourceStart);

    if (stereo.getNumChannels() == 0 || numSourceChannels == 0 || numSamples <= 0)
        return;

    // copyFrom clears instead of copying when the source is flagged clear, and leaves a work
    // buffer that is itself flagged clear alone.
    for (int channel = 0; channel < stereo.getNumChannels(); ++channel)
        stereo.copyFrom(channel, 0, source, channel % numSourceChannels, sourceStart, numSamples);
}

void copyFromStereoBuffer(const juce::AudioBuffer<double>& stereo, juce::AudioBuffer<double>& destination,
                          int destinationStart) noexcept
{
    const int numSamples = std::min(destination.getNumSamples() - destinationStart, stereo.getNumSamples());
    // At most two channels go back. Any destination channels past the second keep their
    // unprocessed input, and a mono destination receives only the left result.
    const int numChannels = std::min({destination.getNumChannels(), stereo.getNumChannels(), 2});

    if (numSamples <= 0)
        return;

    for (int channel = 0; channel < numChannels; ++channel)
        destination.copyFrom(channel, destinationStart, stereo, channel, 0, numSamples);
}

//==============================================================================
MainProcessor::MainProcessor(juce::AudioProcessorValueTreeState& state, double sampleRateToUse, int blockSizeToUse,
                             int numChannelsToUse) noexcept
    : veskPluginSuite::AudioProcessor(sampleRateToUse, blockSizeToUse, numChannelsToUse), parameterState(state),
      inputGainParameter(findParameter<juce::AudioParameterFloat>(state, inputGainID)),
      ratioParameter(findParameter<juce::AudioParameterFloat>(state, ratioID)),
      thresholdParameter(findParameter<juce::AudioParameterFloat>(state, thresholdID)),
      autoReleaseParameter(findParameter<juce::AudioParameterBool>(state, autoReleaseID)),
      attackParameter(findParameter<juce::AudioParameterFloat>(state, attackID)),
      releaseParameter(findParameter<juce::AudioParameterFloat>(state, releaseID)),
      ioMeteringParameter(findParameter<juce::AudioParameterBool>(state, ioMeteringID)),
      makeUpGainParameter(findParameter<juce::AudioParameterFloat>(state, makeUpGainID)),
      blendParameter(findParameter<juce::AudioParameterFloat>(state, blendID))
{
    // Every setting is pushed once here, so the compressor starts from the parameters rather than
    // its own defaults. For example, its built-in blend of 0.5 is replaced by the parameter's
    // default of 100 %, which becomes 1.
    compressor.SetSampleRate(sampleRate);
    applyInputGain();
    applyRatio();
    applyThreshold();
    applyAutoRelease();
    applyAttack();
    applyRelease();
    applyIoMetering();
    applyMakeUpGain();
    applyBlend();

    // A host that announces no block size still gets a usable work buffer; its blocks are then
    // processed a sample at a time.
    fillWithZeros(stereoBuffer, 2, std::max(blockSize, 1));

    // Listening begins only after the initial values and the work buffer are in place. The
    // destructor removes the same nine ids.
    for (const auto* id : {&inputGainID, &ratioID, &thresholdID, &autoReleaseID, &attackID, &releaseID, &ioMeteringID,
                           &makeUpGainID, &blendID})
        parameterState.addParameterListener(*id, this);
}

MainProcessor::~MainProcessor()
{
    for (const auto* id : {&inputGainID, &ratioID, &thresholdID, &autoReleaseID, &attackID, &releaseID, &ioMeteringID,
                           &makeUpGainID, &blendID})
        parameterState.removeParameterListener(*id, this);
}

void MainProcessor::applyInputGain() noexcept
{
    if (inputGainParameter != nullptr)
        compressor.SetInGain(inputGainParameter->get());
}

void MainProcessor::applyRatio() noexcept
{
    if (ratioParameter != nullptr)
        compressor.SetRatio(ratioParameter->get());
}

void MainProcessor::applyThreshold() noexcept
{
    if (thresholdParameter != nullptr)
        compressor.SetThreshold(thresholdParameter->get());
}

void MainProcessor::applyAutoRelease() noexcept
{
    if (autoReleaseParameter != nullptr)
        compressor.SetAuto(autoReleaseParameter->get());
}

void MainProcessor::applyAttack() noexcept
{
    if (attackParameter != nullptr)
        compressor.SetAttack(attackParameter->get());
}

void MainProcessor::applyRelease() noexcept
{
    if (releaseParameter != nullptr)
        compressor.SetRelease(releaseParameter->get());
}

void MainProcessor::applyIoMetering() noexcept
{
    if (ioMeteringParameter != nullptr)
        compressor.SetInOut(ioMeteringParameter->get());
}

void MainProcessor::applyMakeUpGain() noexcept
{
    if (makeUpGainParameter != nullptr)
        compressor.SetMakeUp(makeUpGainParameter->get());
}

void MainProcessor::applyBlend() noexcept
{
    // The blend parameter is stored in percent, while the compressor takes a 0..1 proportion. For
    // example, 75 % gives 0.75.
    if (blendParameter != nullptr)
        compressor.SetBlend(blendParameter->getNormalisableRange().convertTo0to1(blendParameter->get()));
}

void MainProcessor::parameterChanged(const juce::String& parameterID, float)
{
    // The parameter's current value is read again rather than trusting the notification's value.
    if (parameterID == inputGainID)
        applyInputGain();
    else if (parameterID == ratioID)
        applyRatio();
    else if (parameterID == thresholdID)
        applyThreshold();
    else if (parameterID == autoReleaseID)
        applyAutoRelease();
    else if (parameterID == attackID)
        applyAttack();
    else if (parameterID == releaseID)
        applyRelease();
    else if (parameterID == ioMeteringID)
        applyIoMetering();
    else if (parameterID == makeUpGainID)
        applyMakeUpGain();
    else if (parameterID == blendID)
        applyBlend();
}

//==============================================================================
void MainProcessor::processPiece(juce::AudioBuffer<double>& buffer, int start, int numSamples) noexcept
{
    // numSamples must equal what copyToStereoBuffer copies. process guarantees this because it
    // never asks for more than the samples remaining or the work buffer's length.
    copyToStereoBuffer(buffer, stereoBuffer, start);

    double* channels[] = {stereoBuffer.getWritePointer(0), stereoBuffer.getWritePointer(1)};
    // A null side makes the two channels drive the detector. Both work channels are filled even
    // for a mono block.
    compressor.ProcessAudio(channels, nullptr, numSamples);

    copyFromStereoBuffer(stereoBuffer, buffer, start);
}

void MainProcessor::process(juce::AudioBuffer<double>& buffer) noexcept
{
    if (buffer.getNumChannels() == 0)
        return;

    // A block longer than the work buffer is compressed in pieces that fit it.
    const int numSamples = buffer.getNumSamples();
    // pieceSize is at least 1, because of the constructor's std::max, so the loop always advances.
    // For example, a 1000-sample block with a 512-sample work buffer runs as pieces of 512 and
    // 488.
    const int pieceSize = stereoBuffer.getNumSamples();

    for (int start = 0; start < numSamples; start += pieceSize)
        processPiece(buffer, start, std::min(pieceSize, numSamples - start));

    // The meter values are published once per block, after all its pieces. Each one is a single
    // float that is read on its own.
    outputLevel.exchange(static_cast<float>(compressor.GetGainValueForGUI()), std::memory_order_relaxed);
    gainReduction.exchange(static_cast<float>(compressor.GetGainReductionValueForGUI()), std::memory_order_relaxed);
}

void MainProcessor::processBypassed(juce::AudioBuffer<double>& buffer) noexcept
{
    // The block still passes through the compressor, but with its bypass flag on. The flag is
    // cleared straight after, so later calls to process run normally.
    compressor.SetBypass(true);
    process(buffer);
    compressor.SetBypass(false);

    // The values process has just published are overwritten, so a bypassed plugin shows silence
    // and no gain reduction.
    outputLevel.exchange(0.0f, std::memory_order_relaxed);
    gainReduction.exchange(1.0f, std::memory_order_relaxed);
}

utils::MeterValue MainProcessor::getOutputLevel() const noexcept
{
    // Clamping happens on read, so the stored float may hold whatever the compressor produced.
    return clampToMeter(outputLevel.load(std::memory_order_relaxed));
}

utils::MeterValue MainProcessor::getGainReduction() const noexcept
{
    return clampToMeter(gainReduction.load(std::memory_order_relaxed));
}

} // namespace vesk3
