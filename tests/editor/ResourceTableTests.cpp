/*
 * Checks the three generated resource tables, the shared suite set and one set per plug-in,
 * against a hand-written list of every embedded resource. Each ResourceSet gathers one set's
 * lookup functions, its name and file-name arrays and its count, so the same loops run over all
 * three. The resources array gives each entry's set, name, file name, data and size, and must keep
 * each set's entries together and in that set's list order. The tests cover name and pointer
 * agreement, the zero byte after the data, refusal of unknown and null names, lookup by hash
 * alone, the backgrounds' separation and a cap on total size.
 */
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <Vesk2BinaryData.h>
#include <Vesk3BinaryData.h>
#include <VeskPluginSuiteBinaryData.h>

#include <cstring>
#include <string>

namespace
{
// One set's tables, so the same checks run over all three.
struct ResourceSet
{
    const char* name;
    const char* (*getNamedResource)(const char*, int&);
    const char* (*getNamedResourceOriginalFilename)(const char*);
    const char* const* namedResourceList;
    const char* const* originalFilenames;
    int count;
};

const ResourceSet suiteSet{"suite",
                           veskPluginSuite::binaryData::getNamedResource,
                           veskPluginSuite::binaryData::getNamedResourceOriginalFilename,
                           veskPluginSuite::binaryData::namedResourceList,
                           veskPluginSuite::binaryData::originalFilenames,
                           veskPluginSuite::binaryData::namedResourceListSize};
const ResourceSet equaliserSet{"equaliser",
                               vesk2::binaryData::getNamedResource,
                               vesk2::binaryData::getNamedResourceOriginalFilename,
                               vesk2::binaryData::namedResourceList,
                               vesk2::binaryData::originalFilenames,
                               vesk2::binaryData::namedResourceListSize};
const ResourceSet compressorSet{"compressor",
                                vesk3::binaryData::getNamedResource,
                                vesk3::binaryData::getNamedResourceOriginalFilename,
                                vesk3::binaryData::namedResourceList,
                                vesk3::binaryData::originalFilenames,
                                vesk3::binaryData::namedResourceListSize};

struct Resource
{
    const ResourceSet* set;
    const char* name;
    const char* fileName;
    const char* data;
    int size;
};

// Stringifies the resource name for the row and pastes Size onto it to reach the generated size
// constant, so each row names its resource once.
#define VESK_RESOURCE(set, ns, name, file)                                                                             \
    Resource { &set, #name, file, ns::name, ns::name##Size }

const Resource resources[] = {
    VESK_RESOURCE(suiteSet, veskPluginSuite::binaryData, checkboxchecked_svg, "checkbox-checked.svg"),
    VESK_RESOURCE(suiteSet, veskPluginSuite::binaryData, checkboxunchecked_svg, "checkbox-unchecked.svg"),
    VESK_RESOURCE(suiteSet, veskPluginSuite::binaryData, cog_svg, "cog.svg"),
    VESK_RESOURCE(suiteSet, veskPluginSuite::binaryData, cross_svg, "cross.svg"),
    VESK_RESOURCE(suiteSet, veskPluginSuite::binaryData, PlusJakartaSansRegular_ttf, "PlusJakartaSans-Regular.ttf"),
    VESK_RESOURCE(suiteSet, veskPluginSuite::binaryData, PlusJakartaSansSemiBold_ttf, "PlusJakartaSans-SemiBold.ttf"),
    VESK_RESOURCE(suiteSet, veskPluginSuite::binaryData, sliderspriteslarge_png, "slider-sprites-large.png"),
    VESK_RESOURCE(suiteSet, veskPluginSuite::binaryData, sliderspritesmedium_png, "slider-sprites-medium.png"),
    VESK_RESOURCE(suiteSet, veskPluginSuite::binaryData, sliderspritessmall_png, "slider-sprites-small.png"),
    VESK_RESOURCE(suiteSet, veskPluginSuite::binaryData, togglebuttonsprites_png, "toggle-button-sprites.png"),
    VESK_RESOURCE(suiteSet, veskPluginSuite::binaryData, toggleswitchsprites_png, "toggle-switch-sprites.png"),
    VESK_RESOURCE(suiteSet, veskPluginSuite::binaryData, vendrosillogo_svg, "vendrosil-logo.svg"),
    VESK_RESOURCE(equaliserSet, vesk2::binaryData, background2x_png, "background2x.png"),
    VESK_RESOURCE(compressorSet, vesk3::binaryData, background2x_png, "background2x.png"),
};

#undef VESK_RESOURCE

TEST(ResourceTables, EveryResourceIsFoundByItsNameInListOrderWithItsFileName)
{
    int indexInSet = 0;
    const ResourceSet* currentSet = nullptr;
    for (const auto& resource : resources)
    {
        SCOPED_TRACE(resource.name);
        // The position restarts at 0 whenever the set changes, which is why the rows of one set
        // must be contiguous.
        if (resource.set != currentSet)
        {
            currentSet = resource.set;
            indexInSet = 0;
        }
        // Ends the test before reading past the set's arrays if the list has more rows for a set
        // than the set holds.
        ASSERT_LT(indexInSet, resource.set->count);
        EXPECT_STREQ(resource.set->namedResourceList[indexInSet], resource.name);
        EXPECT_STREQ(resource.set->originalFilenames[indexInSet], resource.fileName);
        ++indexInSet;

        // Starts at -1 so the size check passes only if the call writes it.
        int size = -1;
        EXPECT_EQ(resource.set->getNamedResource(resource.name, size), resource.data);
        EXPECT_EQ(size, resource.size);
        EXPECT_GT(size, 0);
        EXPECT_STREQ(resource.set->getNamedResourceOriginalFilename(resource.name), resource.fileName);

        // One zero byte follows the data, so an SVG reads as a C string too.
        EXPECT_EQ(resource.data[resource.size], 0);
    }
    // Together with the rows above these counts mean every resource in each set is listed: 12
    // suite rows, then one background per plug-in.
    EXPECT_EQ(suiteSet.count, 12);
    EXPECT_EQ(equaliserSet.count, 1);
    EXPECT_EQ(compressorSet.count, 1);
}

TEST(ResourceTables, SvgDataReadsAsTextOfItsOwnLength)
{
    for (const auto& resource : resources)
    {
        if (juce::String(resource.fileName).endsWith(".svg"))
        {
            // Equal lengths mean no zero byte occurs inside the SVG data before the one that
            // follows it.
            EXPECT_EQ(std::strlen(resource.data), static_cast<size_t>(resource.size)) << resource.name;
        }
    }
}

TEST(ResourceTables, LookupIsByResourceNameNotFileNameAndRefusesNull)
{
    for (const auto* set : {&suiteSet, &equaliserSet, &compressorSet})
    {
        SCOPED_TRACE(set->name);
        // A file name, the empty string and a name with a trailing space must all be refused, the
        // first showing that file names are not accepted as resource names.
        for (const char* unknown : {"cross.svg", "background2x.png", "", "cross_svg "})
        {
            int size = -1;
            // The resource lookup of "background2x.png" is checked only in the suite set, while
            // the file-name lookup below is checked in every set.
            if (std::strcmp(unknown, "background2x.png") != 0 || set == &suiteSet)
            {
                EXPECT_EQ(set->getNamedResource(unknown, size), nullptr) << unknown;
                // A refused lookup also writes 0 into size.
                EXPECT_EQ(size, 0);
            }
            EXPECT_EQ(set->getNamedResourceOriginalFilename(unknown), nullptr) << unknown;
        }
        int size = -1;
        // A null name is refused the same way, with size set to 0.
        EXPECT_EQ(set->getNamedResource(nullptr, size), nullptr);
        EXPECT_EQ(size, 0);
    }

    int size = 0;
    EXPECT_EQ(veskPluginSuite::binaryData::getNamedResource("cross_svg", size), veskPluginSuite::binaryData::cross_svg);
    EXPECT_EQ(size, veskPluginSuite::binaryData::cross_svgSize);
}

TEST(ResourceTables, LookupComparesOnlyTheHash)
{
    // "dPg_svg" has the hash of "cog_svg": one more in the first letter, 31 less in the second.
    int size = 0;
    // 'o' is 111 and 'P' is 80, so the second letter drops by 31 while the first rises by one, and
    // the data of cog_svg comes back.
    EXPECT_EQ(veskPluginSuite::binaryData::getNamedResource("dPg_svg", size), veskPluginSuite::binaryData::cog_svg);
    EXPECT_EQ(size, veskPluginSuite::binaryData::cog_svgSize);
    // The file-name lookup compares the text.
    EXPECT_EQ(veskPluginSuite::binaryData::getNamedResourceOriginalFilename("dPg_svg"), nullptr);
}

TEST(ResourceTables, EachBackgroundLivesOnlyInItsOwnSet)
{
    EXPECT_EQ(veskPluginSuite::binaryData::getNamedResourceOriginalFilename("background2x_png"), nullptr);
    int size = -1;
    EXPECT_EQ(veskPluginSuite::binaryData::getNamedResource("background2x_png", size), nullptr);
    EXPECT_EQ(size, 0);

    EXPECT_STREQ(vesk2::binaryData::getNamedResourceOriginalFilename("background2x_png"), "background2x.png");
    EXPECT_STREQ(vesk3::binaryData::getNamedResourceOriginalFilename("background2x_png"), "background2x.png");
    // Each plug-in's set holds only its background; the shared icons are not in it.
    EXPECT_EQ(vesk2::binaryData::getNamedResource("cog_svg", size), nullptr);
    EXPECT_EQ(vesk3::binaryData::getNamedResource("cog_svg", size), nullptr);

    // Two different pictures.
    EXPECT_FALSE(vesk2::binaryData::background2x_pngSize == vesk3::binaryData::background2x_pngSize &&
                 std::memcmp(vesk2::binaryData::background2x_png, vesk3::binaryData::background2x_png,
                             static_cast<size_t>(vesk2::binaryData::background2x_pngSize)) == 0);
}

TEST(ResourceTables, EmbeddedResourcesStayWithinAFewMegabytes)
{
    long long total = 0;
    for (const auto& resource : resources)
        total += resource.size;
    // 6 × 1024 × 1024 = 6,291,456 bytes over all fourteen rows.
    EXPECT_LT(total, 6LL * 1024 * 1024);
}

} // namespace
