/*
 * Helpers that let the tests load the built VST3 bundles the way a host does and drive them.
 * describeBundle scans a bundle with JUCE's VST3 format, and loadPlugin turns its single
 * description into an unprepared instance. componentState and setComponentState unwrap and wrap
 * the processor's own chunk as Base64 text in an "IComponent" element of the host's XML state, so
 * the two round-trip. readFactory skips JUCE: it opens the module with dlopen, calls ModuleEntry,
 * reads the factory and per-class info, releases both interfaces, calls ModuleExit and only then
 * closes the library.
 */
#include "tests/host/TestHost.h"

#include <gtest/gtest.h>

#include <pluginterfaces/base/ipluginbase.h>

#include <dlfcn.h>

namespace vesk::testing
{

// No existence check is made here; a wrong path only shows up later as an empty scan in
// describeBundle.
juce::File equaliserBundle() { return juce::File{VESK2EQ_BUNDLE}; }
juce::File compressorBundle() { return juce::File{VESK3COMPRESSOR_BUNDLE}; }

juce::OwnedArray<juce::PluginDescription> describeBundle(const juce::File& bundle)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> descriptions;
    // Every plug-in type found is appended; an unreadable bundle leaves the array empty.
    format.findAllTypesForFile(descriptions, bundle.getFullPathName());
    return descriptions;
}

std::unique_ptr<juce::AudioPluginInstance> loadPlugin(const juce::File& bundle, double sampleRate, int blockSize)
{
    const auto descriptions = describeBundle(bundle);
    // EXPECT_EQ records a failure but does not stop the test, so a bundle with several types still
    // loads its first one.
    EXPECT_EQ(descriptions.size(), 1) << bundle.getFullPathName();
    // Returning null here keeps an empty scan from indexing descriptions[0].
    if (descriptions.isEmpty())
        return nullptr;

    juce::VST3PluginFormat format;
    juce::String error;
    // On failure the returned pointer is null and error holds the reason, which the expectation
    // below prints.
    auto instance = format.createInstanceFromDescription(*descriptions[0], sampleRate, blockSize, error);
    EXPECT_NE(instance, nullptr) << error;
    return instance;
}

std::vector<juce::AudioProcessorParameter*> pluginParameters(juce::AudioPluginInstance& instance)
{
    std::vector<juce::AudioProcessorParameter*> result;
    // Pointer comparison against the bypass; if the instance has no bypass parameter nothing is
    // filtered out.
    for (auto* parameter : instance.getParameters())
        if (parameter != instance.getBypassParameter())
            result.push_back(parameter);
    return result;
}

juce::MemoryBlock componentState(juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock hostState;
    instance.getStateInformation(hostState);

    // getXmlFromBinary gives null when the block is not JUCE's binary XML wrapping, which leaves
    // the chunk empty.
    const auto xml = juce::AudioProcessor::getXmlFromBinary(hostState.getData(), static_cast<int>(hostState.getSize()));
    juce::MemoryBlock chunk;
    if (xml != nullptr)
        if (auto* component = xml->getChildByName("IComponent"))
            chunk.fromBase64Encoding(component->getAllSubText());
    return chunk;
}

void setComponentState(juce::AudioPluginInstance& instance, const juce::MemoryBlock& chunk)
{
    juce::XmlElement state{"VST3PluginState"};
    // Only the "IComponent" child is written, so the plug-in receives these bytes and no other
    // host state.
    state.createNewChildElement("IComponent")->addTextElement(chunk.toBase64Encoding());

    juce::MemoryBlock hostState;
    // copyXmlToBinary writes the same wrapping that getXmlFromBinary reads, which is what lets
    // componentState read this back.
    juce::AudioProcessor::copyXmlToBinary(state, hostState);
    instance.setStateInformation(hostState.getData(), static_cast<int>(hostState.getSize()));
}

// Worked through: a hash of -1 becomes 0xFFFFFFFF as unsigned and 0x7FFFFFFF after the mask; a
// non-negative hash passes unchanged.
juce::uint32 hostParameterId(const juce::String& parameterId)
{
    // JUCE's client hashes the ID and clears the sign bit for hosts that dislike negative IDs.
    return static_cast<juce::uint32>(parameterId.hashCode()) & 0x7fffffffu;
}

void setParameter(juce::AudioProcessorParameter& parameter, float normalisedValue)
{
    // The begin/end pair makes the single change look like one complete automation gesture to the
    // host.
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost(normalisedValue);
    parameter.endChangeGesture();
}

void processBlock(juce::AudioPluginInstance& instance, juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    // A fresh empty MidiBuffer each call, so no MIDI goes in and anything the plug-in writes is
    // dropped.
    instance.processBlock(buffer, midi);
}

void processBlock(juce::AudioPluginInstance& instance, juce::AudioBuffer<double>& buffer)
{
    juce::MidiBuffer midi;
    instance.processBlock(buffer, midi);
}

// getInstance creates the MessageManager if none exists; the loop runs queued callbacks for the
// given time.
void pumpMessages(int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds); }

namespace
{
juce::String fromChars(const char* text, size_t maxLength)
{
    // strnlen caps the length at the field size, so a fixed char array filled without a terminator
    // is still read within bounds.
    return juce::String::fromUTF8(text, static_cast<int>(strnlen(text, maxLength)));
}

juce::File moduleBinary(const juce::File& bundle)
{
    // For example, a bundle named X.vst3 resolves to X.vst3/Contents/x86_64-linux/X.so.
    return bundle.getChildFile("Contents")
        .getChildFile("x86_64-linux")
        .getChildFile(bundle.getFileNameWithoutExtension() + ".so");
}
} // namespace

FactoryInfo readFactory(const juce::File& bundle)
{
    FactoryInfo info;

    // RTLD_NOW resolves every symbol at load, so missing dependencies fail here; RTLD_LOCAL keeps
    // the module's symbols out of the global namespace.
    void* module = dlopen(moduleBinary(bundle).getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(module, nullptr) << dlerror();
    if (module == nullptr)
        return info;

    using EntryFunction = bool (*)(void*);
    using ExitFunction = bool (*)();
    using FactoryFunction = Steinberg::IPluginFactory* (*)();

    auto entry = reinterpret_cast<EntryFunction>(dlsym(module, "ModuleEntry"));
    auto exitFunction = reinterpret_cast<ExitFunction>(dlsym(module, "ModuleExit"));
    auto getFactory = reinterpret_cast<FactoryFunction>(dlsym(module, "GetPluginFactory"));
    EXPECT_TRUE(entry != nullptr && exitFunction != nullptr && getFactory != nullptr);

    // The factory is used only after ModuleEntry, given the dlopen handle, has succeeded; if it
    // fails, ModuleExit is not called either.
    if (entry != nullptr && getFactory != nullptr && entry(module))
    {
        if (auto* factory = getFactory())
        {
            Steinberg::PFactoryInfo factoryInfo;
            factory->getFactoryInfo(&factoryInfo);
            info.vendor = fromChars(factoryInfo.vendor, sizeof(factoryInfo.vendor));
            info.url = fromChars(factoryInfo.url, sizeof(factoryInfo.url));
            info.email = fromChars(factoryInfo.email, sizeof(factoryInfo.email));
            info.flags = factoryInfo.flags;

            Steinberg::IPluginFactory2* factory2 = nullptr;
            // A successful queryInterface adds a reference, balanced by the release of factory2
            // below.
            factory->queryInterface(Steinberg::IPluginFactory2::iid, reinterpret_cast<void**>(&factory2));
            EXPECT_NE(factory2, nullptr);

            // Checking factory2 in the condition means a factory without IPluginFactory2 yields no
            // classes.
            for (Steinberg::int32 i = 0; factory2 != nullptr && i < factory->countClasses(); ++i)
            {
                Steinberg::PClassInfo2 classInfo;
                factory2->getClassInfo2(i, &classInfo);

                FactoryClass c;
                // The 16-byte class ID is copied byte for byte into the fixed array.
                std::copy(std::begin(classInfo.cid), std::end(classInfo.cid), c.classId.begin());
                c.category = fromChars(classInfo.category, sizeof(classInfo.category));
                c.name = fromChars(classInfo.name, sizeof(classInfo.name));
                c.vendor = fromChars(classInfo.vendor, sizeof(classInfo.vendor));
                c.version = fromChars(classInfo.version, sizeof(classInfo.version));
                c.sdkVersion = fromChars(classInfo.sdkVersion, sizeof(classInfo.sdkVersion));
                c.subCategories = fromChars(classInfo.subCategories, sizeof(classInfo.subCategories));
                c.cardinality = classInfo.cardinality;
                c.classFlags = classInfo.classFlags;
                info.classes.push_back(c);
            }

            if (factory2 != nullptr)
                factory2->release();
            // Both interfaces are released before ModuleExit, which runs only in the branch where
            // ModuleEntry succeeded.
            factory->release();
        }
        if (exitFunction != nullptr)
            exitFunction();
    }

    // dlclose comes last, after ModuleExit, whether or not entry succeeded.
    dlclose(module);
    return info;
}

} // namespace vesk::testing
