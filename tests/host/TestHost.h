#pragma once

// Loads the built bundles the way a DAW does, through JUCE's VST3 hosting.

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

namespace vesk::testing
{

juce::File equaliserBundle();
juce::File compressorBundle();

/** The descriptions JUCE's scanner finds in a bundle. */
juce::OwnedArray<juce::PluginDescription> describeBundle(const juce::File& bundle);

/** A new instance of the bundle's plug-in, not yet prepared; fails the calling test on error. */
std::unique_ptr<juce::AudioPluginInstance> loadPlugin(const juce::File& bundle, double sampleRate = 44100.0,
                                                      int blockSize = 512);

/** The host parameters that are not the bypass, in the order the host lists them. */
std::vector<juce::AudioProcessorParameter*> pluginParameters(juce::AudioPluginInstance& instance);

/** The processor's own chunk as the host stores it in its project ("IComponent" in JUCE's host
    state), and the reverse: wraps a chunk so the host hands exactly those bytes to the plug-in. */
juce::MemoryBlock componentState(juce::AudioPluginInstance& instance);
void setComponentState(juce::AudioPluginInstance& instance, const juce::MemoryBlock& chunk);

/** The VST3 parameter ID a host sees for a JUCE parameter ID. */
juce::uint32 hostParameterId(const juce::String& parameterId);

/** Sets a host parameter the way automation does and lets the plug-in see it. */
void setParameter(juce::AudioProcessorParameter& parameter, float normalisedValue);

/** Runs one block through the plug-in in the given precision. */
void processBlock(juce::AudioPluginInstance& instance, juce::AudioBuffer<float>& buffer);
void processBlock(juce::AudioPluginInstance& instance, juce::AudioBuffer<double>& buffer);

/** Lets queued messages run on the (test's) message thread. */
void pumpMessages(int milliseconds);

/** What a bundle's raw VST3 factory publishes, read without JUCE's host layer. */
struct FactoryClass
{
    std::array<juce::uint8, 16> classId{};
    juce::String category, name, vendor, version, sdkVersion, subCategories;
    juce::int32 cardinality = 0;
    juce::uint32 classFlags = 0;
};

struct FactoryInfo
{
    juce::String vendor, url, email;
    juce::int32 flags = 0;
    std::vector<FactoryClass> classes;
};

FactoryInfo readFactory(const juce::File& bundle);

} // namespace vesk::testing
