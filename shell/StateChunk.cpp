/*
 * Writes and reads the host state chunk: a header holding the bypass state, then one little-endian
 * double per ranged parameter, in the processor's parameter order. Reading accepts only a chunk
 * whose size is the header plus eight bytes per parameter. It applies values through the
 * host-notifying path and skips any value that is not finite.
 */
#include "shell/StateChunk.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace veskPluginSuite
{

// The header is 12 zero bytes, then the bypass parameter's value truncated to a four-byte integer
// (0 if not finite), then 4 zero bytes. Values are stored in real units, so 120 Hz is written as
// 120.0.
void serialiseProcessorState(const juce::AudioProcessor& processor, juce::MemoryBlock& destination)
{
    // The second argument appends to whatever the destination already holds.
    juce::MemoryOutputStream stream{destination, true};

    const float bypassValue = processor.getBypassParameter()->getValue();
    const auto bypass = std::isfinite(bypassValue) ? static_cast<juce::int32>(bypassValue) : 0;
    stream.writeRepeatedByte(0, 12);
    stream.writeInt(bypass);
    stream.writeRepeatedByte(0, 4);

    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter))
            stream.writeDouble(static_cast<double>(ranged->convertFrom0to1(ranged->getValue())));
}

// A chunk of any other size, such as one from a layout with a different parameter count, is
// ignored whole and every parameter keeps its value.
void deserialiseProcessorState(juce::AudioProcessor& processor, const void* data, int sizeInBytes)
{
    const int numParameters = processor.getParameters().size();

    if (data == nullptr || sizeInBytes != stateHeaderSize + 8 * numParameters)
        return;

    const auto* bytes = static_cast<const char*>(data);

    // Assigning to a JUCE bool parameter notifies the host, as the other parameters do below.
    if (auto* bypass = dynamic_cast<juce::AudioParameterBool*>(processor.getBypassParameter()))
        *bypass = juce::ByteOrder::littleEndianInt(bytes + stateBypassOffset) != 0;

    for (int i = 0; i < numParameters; ++i)
    {
        const auto& parameters = processor.getParameters();
        if (i >= parameters.size())
            break;

        auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameters.getUnchecked(i));
        if (ranged == nullptr)
            continue;

        // The eight bytes are read as a little-endian integer and copied bit for bit into a
        // double, matching writeDouble's little-endian output on any host byte order.
        juce::int64 bits = juce::ByteOrder::littleEndianInt64(bytes + stateHeaderSize + 8 * i);
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof(value));

        // A value that is not a number or infinite can be neither snapped nor clamped: the
        // parameter keeps what it has. A finite value beyond a float's range clamps like any other.
        if (!std::isfinite(value))
            continue;

        // For example, 1e300 clamps to the largest float, and convertTo0to1 then maps that value
        // to the nearest end of the parameter's range.
        const auto plain = static_cast<float>(
            juce::jlimit<double>(std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max(), value));
        ranged->setValueNotifyingHost(ranged->convertTo0to1(plain));
    }
}

} // namespace veskPluginSuite
