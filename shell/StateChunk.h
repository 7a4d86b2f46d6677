#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace veskPluginSuite
{

/** Appends the host chunk: a 20-byte header carrying the bypass, then one little-endian
    double per parameter, in parameter order. */
void serialiseProcessorState(const juce::AudioProcessor& processor, juce::MemoryBlock& destination);

/** Applies a chunk written by serialiseProcessorState; anything of the wrong size is ignored. */
void deserialiseProcessorState(juce::AudioProcessor& processor, const void* data, int sizeInBytes);

constexpr int stateHeaderSize = 20;
constexpr int stateBypassOffset = 12;

} // namespace veskPluginSuite
