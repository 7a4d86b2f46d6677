/*
 * Builds the equaliser chain from the parameter state. The constructor looks up thirteen float
 * parameters, gives each band's pair of filters its rate and start values, and registers as a
 * listener for the twelve band parameters. Changes to those reach the filters through
 * parameterChanged, while the output gain is read once per block in process. Each block runs the
 * six bands, then the gain ramp, then the meter. Bypass runs the same path with the filters
 * flagged as bypassed and the gain aimed at unity.
 */
#include "equaliser/MainProcessor.h"

#include "equaliser/GainRamp.h"

namespace vesk2
{

namespace
{
// Looks up a parameter by ID. The cast yields null for a missing ID or for one that is not a float
// parameter, and jassert checks this only in debug builds.
juce::AudioParameterFloat* findParameter(juce::AudioProcessorValueTreeState& parameters, const char* parameterID)
{
    auto* parameter = dynamic_cast<juce::AudioParameterFloat*>(parameters.getParameter(parameterID));
    jassert(parameter != nullptr); // the equaliser's layout always has all thirteen
    return parameter;
}

// get() returns the value in the parameter's own range, not the normalised 0 to 1 form.
double valueOf(const juce::AudioParameterFloat* parameter) noexcept { return static_cast<double>(parameter->get()); }

// Calls the same CFilter setter on both channel filters, so they always receive identical targets.
template<typename Filter, typename Setter>
void setBoth(ArrayFilter<Filter, 2>& filters, Setter setter, double value) noexcept
{
    (filters[0].*setter)(value);
    (filters[1].*setter)(value);
}

template<typename Filter>
void setSampleRate(ArrayFilter<Filter, 2>& filters, double sampleRate)
{
    filters[0].SetSampleRate(sampleRate);
    filters[1].SetSampleRate(sampleRate);
}

// Channel n runs through filters[n], so numFilteredChannels must be 1 or 2, since each band holds
// two filters.
template<typename Filter>
void filterChannels(ArrayFilter<Filter, 2>& filters, double* const* channels, int numFilteredChannels,
                    int numSamples) noexcept
{
    for (int channel = 0; channel < numFilteredChannels; ++channel)
        filters[channel].ProcessAudio(channels[channel], numSamples);
}
} // namespace

MainProcessor::MainProcessor(juce::AudioProcessorValueTreeState& parameters, double sampleRateToUse, int blockSizeToUse,
                             int numChannelsToUse)
    : AudioProcessor(sampleRateToUse, blockSizeToUse, numChannelsToUse), parameterStates(parameters),
      hiPassFreq(findParameter(parameters, "hiPassFreq")), lowShelfFreq(findParameter(parameters, "lowShelfFreq")),
      lowShelfGain(findParameter(parameters, "lowShelfGain")), lowMidFreq(findParameter(parameters, "lowMidFreq")),
      lowMidGain(findParameter(parameters, "lowMidGain")), lowMidQ(findParameter(parameters, "lowMidQ")),
      hiMidFreq(findParameter(parameters, "hiMidFreq")), hiMidGain(findParameter(parameters, "hiMidGain")),
      hiMidQ(findParameter(parameters, "hiMidQ")), hiShelfFreq(findParameter(parameters, "hiShelfFreq")),
      hiShelfGain(findParameter(parameters, "hiShelfGain")), lowPassFreq(findParameter(parameters, "lowPassFreq")),
      gain(findParameter(parameters, "gain")), currentGain(utils::Level::fromDecibels(0.0f)),
      gainRampStep(gainRampStepFor(sampleRateToUse)),
      meteringEnvelope(sampleRateToUse, blockSizeToUse, numChannelsToUse)
{
    // The rate comes before the targets, so every band starts from nothing and glides in.
    setSampleRate(highPass, sampleRate);
    setBoth(highPass, &CFilter::SetFreq, valueOf(hiPassFreq));

    setSampleRate(lowShelf, sampleRate);
    setBoth(lowShelf, &CFilter::SetFreq, valueOf(lowShelfFreq));
    setBoth(lowShelf, &CFilter::SetGain, valueOf(lowShelfGain));

    setSampleRate(lowMid, sampleRate);
    setBoth(lowMid, &CFilter::SetFreq, valueOf(lowMidFreq));
    setBoth(lowMid, &CFilter::SetGain, valueOf(lowMidGain));
    setBoth(lowMid, &CFilter::SetQ, valueOf(lowMidQ));

    setSampleRate(highMid, sampleRate);
    setBoth(highMid, &CFilter::SetFreq, valueOf(hiMidFreq));
    setBoth(highMid, &CFilter::SetGain, valueOf(hiMidGain));
    setBoth(highMid, &CFilter::SetQ, valueOf(hiMidQ));

    setSampleRate(highShelf, sampleRate);
    setBoth(highShelf, &CFilter::SetFreq, valueOf(hiShelfFreq));
    setBoth(highShelf, &CFilter::SetGain, valueOf(hiShelfGain));

    setSampleRate(lowPass, sampleRate);
    setBoth(lowPass, &CFilter::SetFreq, valueOf(lowPassFreq));

    // The output gain is left out because process reads it every block. This list must match the
    // one in the destructor.
    for (const auto* parameter : {hiPassFreq, lowShelfFreq, lowShelfGain, lowMidFreq, lowMidGain, lowMidQ, hiMidFreq,
                                  hiMidGain, hiMidQ, hiShelfFreq, hiShelfGain, lowPassFreq})
        parameterStates.addParameterListener(parameter->paramID, this);
}

MainProcessor::~MainProcessor()
{
    // Removes the same twelve listeners added in the constructor, so the parameter state keeps no
    // pointer to this processor once it is gone.
    for (const auto* parameter : {hiPassFreq, lowShelfFreq, lowShelfGain, lowMidFreq, lowMidGain, lowMidQ, hiMidFreq,
                                  hiMidGain, hiMidQ, hiShelfFreq, hiShelfGain, lowPassFreq})
        parameterStates.removeParameterListener(parameter->paramID, this);
}

void MainProcessor::process(juce::AudioBuffer<double>& buffer) noexcept
{
    applyFilters(buffer);
    // The gain parameter is read as decibels. currentGain starts at 0 dB, so a non-zero setting
    // ramps in over the first blocks.
    applyGainRamp(buffer, utils::Level::fromDecibels(gain->get()));
    meteringEnvelope.process(buffer);
}

void MainProcessor::processBypassed(juce::AudioBuffer<double>& buffer) noexcept
{
    // The filters still run while flagged, so each keeps receiving the signal; enableFilters at
    // the end clears the flags before the next block.
    bypassFilters();
    applyFilters(buffer);
    // A gain of 1.0 is 0 dB, so bypass ramps the output back to unity rather than jumping there.
    applyGainRamp(buffer, utils::Level{1.0f});
    meteringEnvelope.processBypassed(buffer);
    enableFilters();
}

utils::MeterValue MainProcessor::getOutputLevel() const noexcept { return meteringEnvelope.getLevel(); }

// newValue is ignored; each branch rereads the parameter through valueOf. An ID matching none of
// the twelve, such as gain, changes nothing.
void MainProcessor::parameterChanged(const juce::String& parameterID, float)
{
    // Settings only ever go to the filters as targets; the audio thread picks them up at the
    // next tick.
    const auto matches = [&parameterID](const juce::AudioParameterFloat* parameter)
    { return parameterID == parameter->paramID; };

    if (matches(hiPassFreq))
        setBoth(highPass, &CFilter::SetFreq, valueOf(hiPassFreq));
    else if (matches(lowShelfFreq))
        setBoth(lowShelf, &CFilter::SetFreq, valueOf(lowShelfFreq));
    else if (matches(lowShelfGain))
        setBoth(lowShelf, &CFilter::SetGain, valueOf(lowShelfGain));
    else if (matches(lowMidFreq))
        setBoth(lowMid, &CFilter::SetFreq, valueOf(lowMidFreq));
    else if (matches(lowMidGain))
        setBoth(lowMid, &CFilter::SetGain, valueOf(lowMidGain));
    else if (matches(lowMidQ))
        setBoth(lowMid, &CFilter::SetQ, valueOf(lowMidQ));
    else if (matches(hiMidFreq))
        setBoth(highMid, &CFilter::SetFreq, valueOf(hiMidFreq));
    else if (matches(hiMidGain))
        setBoth(highMid, &CFilter::SetGain, valueOf(hiMidGain));
    else if (matches(hiMidQ))
        setBoth(highMid, &CFilter::SetQ, valueOf(hiMidQ));
    else if (matches(hiShelfFreq))
        setBoth(highShelf, &CFilter::SetFreq, valueOf(hiShelfFreq));
    else if (matches(hiShelfGain))
        setBoth(highShelf, &CFilter::SetGain, valueOf(hiShelfGain));
    else if (matches(lowPassFreq))
        setBoth(lowPass, &CFilter::SetFreq, valueOf(lowPassFreq));
}

void MainProcessor::applyFilters(juce::AudioBuffer<double>& buffer) noexcept
{
    double* const* channels = buffer.getArrayOfWritePointers();
    const int numBufferChannels = buffer.getNumChannels();

    // A buffer with no channels has nothing to filter, and the filters are left untouched.
    if (numBufferChannels == 0)
        return;

    // Only the first two channels are filtered, because each band holds two filters. A six-channel
    // buffer leaves channels 2 to 5 unfiltered, though the gain ramp and meter still cover them.
    const int numFiltered = numBufferChannels == 1 ? 1 : 2;
    const int numSamples = buffer.getNumSamples();

    // The chain order differs from the member order: the low shelf runs after the high shelf.
    filterChannels(highPass, channels, numFiltered, numSamples);
    filterChannels(lowMid, channels, numFiltered, numSamples);
    filterChannels(highMid, channels, numFiltered, numSamples);
    filterChannels(highShelf, channels, numFiltered, numSamples);
    filterChannels(lowShelf, channels, numFiltered, numSamples);
    filterChannels(lowPass, channels, numFiltered, numSamples);
}

void MainProcessor::applyGainRamp(juce::AudioBuffer<double>& buffer, utils::Level target) noexcept
{
    // Forwards to the free function, which updates currentGain so the ramp carries on across
    // blocks.
    vesk2::applyGainRamp(buffer, currentGain, gainRampStep, target);
}

template<typename Filter>
void MainProcessor::setBypassed(ArrayFilter<Filter, 2>& filters, bool shouldBeBypassed) noexcept
{
    filters[0].SetBypassed(shouldBeBypassed);
    filters[1].SetBypassed(shouldBeBypassed);
}

void MainProcessor::bypassFilters() noexcept
{
    // Every band set here must be cleared again in enableFilters.
    setBypassed(highPass, true);
    setBypassed(lowShelf, true);
    setBypassed(lowMid, true);
    setBypassed(highMid, true);
    setBypassed(highShelf, true);
    setBypassed(lowPass, true);
}

void MainProcessor::enableFilters() noexcept
{
    setBypassed(highPass, false);
    setBypassed(lowShelf, false);
    setBypassed(lowMid, false);
    setBypassed(highMid, false);
    setBypassed(highShelf, false);
    setBypassed(lowPass, false);
}

} // namespace vesk2
