#include "shell/PluginFilter.h"

#include "editor/Slider.h"
#include "editor/ToggleButton.h"

#include "shell/PluginIdentity.h"
#include "shell/StateChunk.h"

namespace veskPluginSuite
{

void clearUnusedChannels(juce::AudioBuffer<double>& buffer, juce::AudioProcessor& processor)
{
    const int numSamples = buffer.getNumSamples();
    const int lastChannel = juce::jmin(processor.getTotalNumOutputChannels(), buffer.getNumChannels());

    for (int channel = processor.getTotalNumInputChannels(); channel < lastChannel; ++channel)
        buffer.clear(channel, 0, numSamples);
}

PluginFilter::PluginFilter(juce::AudioProcessorValueTreeState::ParameterLayout&& layout,
                           ProcessorFactory processorFactoryToUse, EditorFactory editorFactoryToUse)
    : juce::AudioProcessor(BusesProperties()
                               .withInput("Input", juce::AudioChannelSet::stereo(), true)
                               .withOutput("Output", juce::AudioChannelSet::stereo(), true)),
      // The undo manager is constructed after the parameter state, which only stores its address.
      parameterStates(*this, &undoManager, juce::Identifier{"Parameters"}, std::move(layout)),
      bypassParameter(juce::ParameterID{"bypass", 0}, "Bypass", false),
      processorFactory(std::move(processorFactoryToUse)), editorFactory(std::move(editorFactoryToUse)),
      analyticsController(pluginState.getAnalytics())
{
}

PluginFilter::~PluginFilter() = default;

const juce::String PluginFilter::getName() const { return getPluginName(); }

void PluginFilter::prepareToPlay(double, int maximumExpectedSamplesPerBlock)
{
    const int numChannels = juce::jmax(getTotalNumInputChannels(), getTotalNumOutputChannels());
    doubleBuffer.setSize(numChannels, juce::jmax(0, maximumExpectedSamplesPerBlock));

    // The old processor lives until the new one is in place.
    auto newProcessor = processorFactory(*this);
    std::swap(mainProcessor, newProcessor);
}

// The old binding goes before the new one is made: while it still listened, the range and value
// that the new binding gives the control would be written into the old parameter.
void PluginFilter::attach(Slider& slider, const juce::String& parameterID)
{
    slider.attachment.reset();
    slider.attachedParameter = nullptr;
    slider.attachment =
        std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(parameterStates, parameterID, slider);
    slider.attachedParameter = parameterStates.getParameter(parameterID);
}

void PluginFilter::attach(ToggleButton& button, const juce::String& parameterID)
{
    button.attachment.reset();
    button.attachment =
        std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment>(parameterStates, parameterID, button);
}

void PluginFilter::releaseResources()
{
    mainProcessor.reset();
    doubleBuffer.clear();
}

void PluginFilter::processBlock(juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;

    clearUnusedChannels(buffer, *this);

    if (mainProcessor == nullptr)
        return;

    if (bypassParameter.get())
        mainProcessor->processBypassed(buffer);
    else
        mainProcessor->process(buffer);
}

void PluginFilter::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Keeps the allocation made in prepareToPlay, so blocks up to the prepared size never
    // allocate on the audio thread.
    doubleBuffer.makeCopyOf(buffer, true);
    processBlock(doubleBuffer, midi);
    buffer.makeCopyOf(doubleBuffer, true);
}

bool PluginFilter::supportsDoublePrecisionProcessing() const { return true; }

double PluginFilter::getTailLengthSeconds() const { return 0.0; }

bool PluginFilter::acceptsMidi() const { return false; }

bool PluginFilter::producesMidi() const { return false; }

juce::AudioProcessorParameter* PluginFilter::getBypassParameter() const { return &bypassParameter; }

// On Linux, until a host window attaches, JUCE's messages run on a thread of the plug-in's own
// while the host builds editors on its thread: a parameter attachment made here posts its first
// update to that thread, which could run it while the host thread destroys the editor. Holding
// the message thread still while an editor is built (and, for the throw-away one, destroyed)
// keeps the two apart. On the message thread itself the lock costs nothing.
juce::AudioProcessorEditor* PluginFilter::createEditor()
{
    const juce::MessageManagerLock messageThreadHeld;
    return editorFactory(*this).release();
}

bool PluginFilter::hasEditor() const
{
    const juce::MessageManagerLock messageThreadHeld;
    const auto editor = editorFactory(const_cast<PluginFilter&>(*this));
    return editor != nullptr;
}

int PluginFilter::getNumPrograms() { return 1; }

int PluginFilter::getCurrentProgram() { return 0; }

void PluginFilter::setCurrentProgram(int) {}

// Hosts and validators expect every program to have a name.
const juce::String PluginFilter::getProgramName(int) { return "Default"; }

void PluginFilter::changeProgramName(int, const juce::String&) {}

void PluginFilter::getStateInformation(juce::MemoryBlock& destData) { serialiseProcessorState(*this, destData); }

void PluginFilter::setStateInformation(const void* data, int sizeInBytes)
{
    deserialiseProcessorState(*this, data, sizeInBytes);
}

bool PluginFilter::isBusesLayoutSupported(const BusesLayout& layout) const
{
    const auto output = layout.getMainOutputChannelSet();
    const auto input = layout.getMainInputChannelSet();

    return input == output && (output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo());
}

} // namespace veskPluginSuite
