/*
 * Reads and writes a double at a byte offset of a chunk as its eight little-endian bytes, passing
 * through a 64-bit integer so the exact bit pattern is kept; the caller keeps offset plus eight
 * within the block.
 */
#pragma once

// Reading and writing the little-endian doubles of a host state chunk.

#include <juce_core/juce_core.h>

#include <cstring>

inline double readDouble(const juce::MemoryBlock& block, size_t offset)
{
    auto bits = juce::ByteOrder::littleEndianInt64(static_cast<const char*>(block.getData()) + offset);
    double value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

inline void writeDouble(juce::MemoryBlock& block, size_t offset, double value)
{
    juce::uint64 bits;
    std::memcpy(&bits, &value, sizeof(bits));
    bits = juce::ByteOrder::swapIfBigEndian(bits);
    block.copyFrom(&bits, static_cast<int>(offset), sizeof(bits));
}
