#pragma once

#include "analytics/AnalyticsController.h"
#include "editor/PluginEditor.h"
#include "shell/AudioProcessor.h"
#include "shell/FiniteParameters.h"
#include "shell/PluginModel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

namespace veskPluginSuite
{

class PluginFilter;
class Slider;
class ToggleButton;

using ProcessorFactory = std::function<std::unique_ptr<AudioProcessor>(PluginFilter&)>;
using EditorFactory = std::function<std::unique_ptr<PluginEditor>(PluginFilter&)>;

/** Clears the output channels that have no matching input channel. */
void clearUnusedChannels(juce::AudioBuffer<double>& buffer, juce::AudioProcessor& processor);

/** The one juce::AudioProcessor of both plug-ins: parameters, bypass and state here, signal
    processing and editor delegated to what the deliverable's factories make. */
class PluginFilter : public juce::AudioProcessor
{
public:
    PluginFilter(juce::AudioProcessorValueTreeState::ParameterLayout&& layout, ProcessorFactory processorFactory,
                 EditorFactory editorFactory);
    ~PluginFilter() override;

    const juce::String getName() const override;

    void prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;

    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlock(juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi) override;
    bool supportsDoublePrecisionProcessing() const override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    juce::AudioProcessorParameter* getBypassParameter() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram(int index) override;
    const juce::String getProgramName(int index) override;
    void changeProgramName(int index, const juce::String& newName) override;

    void getStateInformation(juce::MemoryBlock& destData) override;
    void setStateInformation(const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported(const BusesLayout& layout) const override;

    juce::AudioProcessorValueTreeState& getParameterStates() noexcept { return parameterStates; }
    const juce::AudioProcessorValueTreeState& getParameterStates() const noexcept { return parameterStates; }

    veskPluginSuite::AudioProcessor* getMainProcessor() noexcept { return mainProcessor.get(); }

    /** Binds the control to the parameter both ways; the control owns the binding, and a new one
        replaces the one it had. */
    void attach(Slider& slider, const juce::String& parameterID);
    void attach(ToggleButton& button, const juce::String& parameterID);

    PluginModel& getPluginState() noexcept { return pluginState; }

    AnalyticsController& getAnalyticsController() noexcept { return analyticsController; }

private:
    PluginModel pluginState;
    juce::AudioProcessorValueTreeState parameterStates;
    juce::UndoManager undoManager;
    // Not added to the processor: it reaches the host only as its bypass parameter.
    mutable FiniteParameterBool bypassParameter;
    ProcessorFactory processorFactory;
    std::unique_ptr<veskPluginSuite::AudioProcessor> mainProcessor;
    EditorFactory editorFactory;
    juce::AudioBuffer<double> doubleBuffer;
    // Last, so it is destroyed first and may still report the end of the instance.
    AnalyticsController analyticsController;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PluginFilter)
};

} // namespace veskPluginSuite
