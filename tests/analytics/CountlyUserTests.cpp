/*
 * Checks how CountlyUser keeps a per-user identifier in a user.id file inside a folder it creates,
 * and how it stores string properties. It also checks the metrics helpers that split the
 * operating-system name and build the session and crash metric objects. The identifier tests build
 * users over a TemporaryFolder and then read the file on disk to see what was kept or rewritten.
 * The property and metric tests compare key order through keysOf, because these JSON objects are
 * expected to keep a fixed order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analytics/CountlyUser.h"
#include "analytics/Metrics.h"
#include "shell/PluginIdentity.h"
#include "tests/analytics/CountlyTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <regex>

using namespace vendrosil::analytics;
using vendrosil::analytics::test::strings;
using vendrosil::analytics::test::TemporaryFolder;

namespace
{
// True only for five groups of 8, 4, 4, 4 and 12 lowercase hex digits, anchored at both ends.
// Uppercase hex, braces or surrounding whitespace make it false.
bool isDashedLowercaseUuid(const juce::String& text)
{
    // Static, so the pattern is compiled once and reused by every call.
    static const std::regex pattern("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
    return std::regex_match(text.toStdString(), pattern);
}

// Lists property names in the object's stored order, which the order checks rely on. An element
// that is not an object gives an empty array rather than failing.
juce::StringArray keysOf(const vendrosil::JsonElement& element)
{
    juce::StringArray keys;

    if (auto* object = element.getElement().getDynamicObject())
        for (const auto& property : object->getProperties())
            keys.add(property.name.toString());

    return keys;
}
} // namespace

TEST(CountlyUser, CreatesTheFolderAndAnIdentifierFileAndReadsItBack)
{
    TemporaryFolder temporary;
    // Two levels of folders are missing, so the constructor must create the whole path and not
    // only the last folder.
    const auto folder = temporary.folder.getChildFile("Vendrosil").getChildFile("Analytics");
    const auto file = folder.getChildFile("user.id");

    const CountlyUser first(folder);
    ASSERT_TRUE(file.existsAsFile());
    EXPECT_TRUE(isDashedLowercaseUuid(first.getUserId())) << first.getUserId();

    // Exactly the identifier: no line end, no byte-order mark.
    juce::MemoryBlock bytes;
    ASSERT_TRUE(file.loadFileAsData(bytes));
    EXPECT_EQ(bytes.toString(), first.getUserId());
    // 36 bytes is 32 hex digits plus 4 dashes, so any line end or byte-order mark would push the
    // size past 36.
    EXPECT_EQ(bytes.getSize(), 36u);

    // A second user over the same folder must read the stored identifier back rather than make a
    // new one.
    const CountlyUser second(folder);
    EXPECT_EQ(second.getUserId(), first.getUserId());
}

TEST(CountlyUser, ReplacesAFileThatHoldsNoIdentifier)
{
    // Each of these contents must be replaced by a freshly made identifier, and that identifier
    // must be written back over the file.
    for (const juce::String content : {"", "   \r\n", "00000000-0000-0000-0000-000000000000", "--------"})
    {
        // Tags any failure with the content under test, since all cases share the loop body.
        SCOPED_TRACE(content.toStdString());
        // A new folder for each case, so a file written in one case cannot feed the next.
        TemporaryFolder temporary;
        const auto file = temporary.folder.getChildFile("user.id");
        ASSERT_TRUE(file.replaceWithText(content));

        const CountlyUser user(temporary.folder);
        EXPECT_TRUE(isDashedLowercaseUuid(user.getUserId()));
        EXPECT_EQ(file.loadFileAsString(), user.getUserId());
    }
}

TEST(CountlyUser, ReadsAnUpperCaseIdentifierAsLowerCaseWithoutRewritingIt)
{
    TemporaryFolder temporary;
    const auto file = temporary.folder.getChildFile("user.id");
    const juce::String stored = "0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D";
    ASSERT_TRUE(file.create().wasOk() && file.replaceWithText(stored));

    const CountlyUser user(temporary.folder);
    // The user reports the lowercase form while the file keeps its uppercase text, so reading
    // normalises the case without writing.
    EXPECT_EQ(user.getUserId(), stored.toLowerCase());
    EXPECT_EQ(file.loadFileAsString(), stored);
}

TEST(CountlyUser, KeepsAWorkingIdentifierWhenTheFileCannotBeWritten)
{
    TemporaryFolder temporary;
    // A plain file where the folder should be: neither folder nor identifier can be created.
    const auto blocker = temporary.folder.getChildFile("blocker");
    ASSERT_TRUE(blocker.create().wasOk());

    // Both users get the same unusable path, so neither can store or reuse an identifier.
    const CountlyUser first(blocker.getChildFile("Analytics"));
    const CountlyUser second(blocker.getChildFile("Analytics"));
    EXPECT_TRUE(isDashedLowercaseUuid(first.getUserId()));
    // With nothing stored, each user makes its own identifier, so two users differ while each is
    // still well formed.
    EXPECT_NE(first.getUserId(), second.getUserId());
}

TEST(CountlyUser, PropertiesIgnoreCaseAndKeepTheirOrderInJson)
{
    TemporaryFolder temporary;
    CountlyUser user(temporary.folder);
    EXPECT_FALSE(user.hasProperties());
    // With no properties the JSON element is invalid rather than an empty object.
    EXPECT_FALSE(user.getPropertiesAsJsonElement().isValid());

    user.setProperty("tier", "free");
    user.setProperty("host", "daw");
    // Keys compare without case, so "TIER" replaces the value of "tier" while the key keeps its
    // first spelling and its first position.
    user.setProperty("TIER", "pro");

    EXPECT_TRUE(user.hasProperties());
    EXPECT_EQ(user.getProperty("tier"), "pro");
    // A missing key gives an empty string rather than an error.
    EXPECT_EQ(user.getProperty("missing"), "");

    const auto json = user.getPropertiesAsJsonElement();
    EXPECT_THAT(strings(keysOf(json)), testing::ElementsAre("tier", "host"));
    EXPECT_EQ(json.getStringAttribute("tier", {}), "pro");
}

TEST(CountlyMetrics, SplitsTheOperatingSystemNameAtItsLastBlank)
{
    struct Case
    {
        const char* name;
        const char* platform;
        const char* version;
    };

    // "Mac OSX 14.2" splits at its last blank into "Mac OSX" and "14.2". A name with no blank,
    // such as "Linux", gives the whole name for both parts, and an empty name gives empty parts.
    for (const auto& c : {Case{"Mac OSX 14.2", "Mac OSX", "14.2"}, Case{"Linux", "Linux", "Linux"},
                          Case{"Windows 10", "Windows", "10"}, Case{"", "", ""}})
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(metrics::platformNameOf(c.name), c.platform);
        EXPECT_EQ(metrics::osVersionOf(c.name), c.version);
    }
}

TEST(CountlyMetrics, ObjectsHoldTheirKeysInProtocolOrder)
{
    const auto session = metrics::getMetricsAsJson();
    EXPECT_THAT(strings(keysOf(session)),
                testing::ElementsAre("_os", "_os_version", "_device", "_resolution", "_app_version", "_lang"));
    EXPECT_EQ(session.getStringAttribute("_app_version", {}), vendrosil::getProjectVersion());
    // The session's _resolution is the same text that getScreenArea returns.
    EXPECT_EQ(session.getStringAttribute("_resolution", {}), metrics::getScreenArea());

    const auto crash = metrics::getCrashMetricsAsJson();
    EXPECT_THAT(strings(keysOf(crash)),
                testing::ElementsAre("_app_version", "_os", "_os_version", "_device", "_cpu", "_resolution"));
}

TEST(CountlyMetrics, ScreenAreaIsWidthByHeightOrEmpty)
{
    const auto area = metrics::getScreenArea();

    if (area.isNotEmpty())
    {
        // Width and height are positive integers with no leading zero, for example "1920x1080".
        EXPECT_TRUE(std::regex_match(area.toStdString(), std::regex("^[1-9][0-9]*x[1-9][0-9]*$"))) << area;
    }
    else
    {
        // An empty area is accepted only when there is no primary display.
        EXPECT_EQ(juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr);
    }
}
