// Reads the built bundles' binaries: each carries the suite's resources byte for byte as built,
// its own background and not the other plug-in's, and exports none of the tables.

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <Vesk2BinaryData.h>
#include <Vesk3BinaryData.h>
#include <VeskPluginSuiteBinaryData.h>

#include <dlfcn.h>

#include <algorithm>

namespace
{
// Maps a bundle directory to the shared library inside it, so a bundle named X.ext gives
// X.ext/Contents/x86_64-linux/X.so.
juce::File moduleBinary(const juce::File& bundle)
{
    return bundle.getChildFile("Contents")
        .getChildFile("x86_64-linux")
        .getChildFile(bundle.getFileNameWithoutExtension() + ".so");
}

struct Bundle
{
    const char* name;
    juce::File file;
    juce::MemoryBlock bytes;
};

// Finds the whole byte range as one contiguous run with std::search. An empty range (size 0)
// counts as found whenever the haystack has any bytes, since std::search then returns begin.
bool contains(const juce::MemoryBlock& haystack, const char* data, int size)
{
    const auto* begin = static_cast<const char*>(haystack.getData());
    const auto* end = begin + haystack.getSize();
    return std::search(begin, end, data, data + size) != end;
}

class BundleResources : public ::testing::Test
{
protected:
    // Reads each library once for every test in the suite. A failed ASSERT returns from this
    // function, so if the equaliser fails to load, the compressor's bytes stay empty.
    static void SetUpTestSuite()
    {
        for (auto* bundle : {&equaliser, &compressor})
            ASSERT_TRUE(bundle->file.loadFileAsData(bundle->bytes)) << bundle->file.getFullPathName();
    }

    // Static members shared by all tests; the bundle paths come from the VESK2EQ_BUNDLE and
    // VESK3COMPRESSOR_BUNDLE macros, and bytes stay empty until SetUpTestSuite fills them.
    static inline Bundle equaliser{"Vesk2EQ", moduleBinary(juce::File{VESK2EQ_BUNDLE}), {}};
    static inline Bundle compressor{"Vesk3Compressor", moduleBinary(juce::File{VESK3COMPRESSOR_BUNDLE}), {}};
};

TEST_F(BundleResources, BothCarryEverySuiteResourceAndOnlyTheirOwnBackground)
{
    namespace suite = veskPluginSuite::binaryData;
    for (auto* bundle : {&equaliser, &compressor})
    {
        SCOPED_TRACE(bundle->name);
        // Every entry of the suite's resource table is fetched by name; getNamedResource fills
        // size as an out-parameter, and the bytes must appear verbatim in each binary.
        for (int i = 0; i < suite::namedResourceListSize; ++i)
        {
            int size = 0;
            const auto* data = suite::getNamedResource(suite::namedResourceList[i], size);
            ASSERT_NE(data, nullptr);
            EXPECT_TRUE(contains(bundle->bytes, data, size)) << suite::namedResourceList[i];
        }
    }
    // Each binary must hold its own background image and not the other plug-in's, compared as raw
    // bytes.
    const auto* eq = vesk2::binaryData::background2x_png;
    const auto* comp = vesk3::binaryData::background2x_png;
    EXPECT_TRUE(contains(equaliser.bytes, eq, vesk2::binaryData::background2x_pngSize));
    EXPECT_FALSE(contains(equaliser.bytes, comp, vesk3::binaryData::background2x_pngSize));
    EXPECT_TRUE(contains(compressor.bytes, comp, vesk3::binaryData::background2x_pngSize));
    EXPECT_FALSE(contains(compressor.bytes, eq, vesk2::binaryData::background2x_pngSize));
}

TEST_F(BundleResources, ExportNoneOfTheTables)
{
    for (auto* bundle : {&equaliser, &compressor})
    {
        SCOPED_TRACE(bundle->name);
        // RTLD_LOCAL keeps this module's symbols out of the global scope, so opening the second
        // bundle cannot resolve names through the first.
        void* module = dlopen(bundle->file.getFullPathName().toRawUTF8(), RTLD_LAZY | RTLD_LOCAL);
        ASSERT_NE(module, nullptr) << dlerror();
        // The look-ups use these exact mangled names; each must be absent from the module's
        // exported symbols.
        for (const char* symbol :
             {"_ZN15veskPluginSuite10binaryData7cog_svgE", "_ZN15veskPluginSuite10binaryData16getNamedResourceEPKcRi",
              "_ZN15veskPluginSuite10binaryData17namedResourceListE", "_ZN5vesk210binaryData16background2x_pngE",
              "_ZN5vesk310binaryData16background2x_pngE"})
            EXPECT_EQ(dlsym(module, symbol), nullptr) << symbol;
        // The module's entry points are there, so the look-ups above looked in the right place.
        EXPECT_NE(dlsym(module, "GetPluginFactory"), nullptr);
        // Each bundle is released before the next is opened.
        dlclose(module);
    }
}

} // namespace
