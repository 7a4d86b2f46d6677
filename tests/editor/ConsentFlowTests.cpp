// The consent as the user answers and changes it in the editor, end to end: through the frame, the
// instance's consent model and its analytics controller into the real "analytics.xml" in the test
// program's temporary home, and back from a file written by another instance.

#include "analytics/Directories.h"
#include "tests/editor/FrameTestSupport.h"

#include <gtest/gtest.h>

namespace veskPluginSuite::test
{
namespace
{

using vendrosil::analytics::Model;

// This is the timeout in milliseconds for each pumpUntil wait, whether for this instance's write
// or for another instance's file reaching the editor.
constexpr int pollTimeout = 5000;

// Every instance reads and writes the consent at this one path, which is how separate instances
// share an answer.
juce::File consentFile() { return vendrosil::getUserAnalyticsDirectory().getChildFile("analytics.xml"); }

/** The file's exact bytes for a stored answer; no attribute at all for an unanswered consent. */
juce::String consentFileText(const juce::String& attribute)
{
    // An empty attribute gives the element with no attribute (unanswered). "1" gives
    // userConsentsToAnalytics="1".
    const auto preferences = attribute.isEmpty() ? juce::String("<UserPreferences/>")
                                                 : "<UserPreferences userConsentsToAnalytics=\"" + attribute + "\"/>";
    // The comparison is on exact bytes, so the declaration, the blank line, the two-space indent
    // and the CRLF line ends all have to match what the instance writes.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Analytics>\r\n  " + preferences + "\r\n</Analytics>\r\n";
}

juce::String fileBytes()
{
    juce::MemoryBlock bytes;
    consentFile().loadFileAsData(bytes);
    // A missing file leaves the block empty, which never equals the expected text. So fileHolds
    // stays false until the file is written.
    return bytes.toString();
}

bool fileHolds(const juce::String& attribute) { return fileBytes() == consentFileText(attribute); }

/** Another instance, of either plug-in, writing its answer. */
void writeAsAnotherInstance(const juce::String& attribute)
{
    // The temporary home may not have the directory yet, and the write needs it.
    vendrosil::getUserAnalyticsDirectory().createDirectory();
    // The text is written as 8-bit with no byte-order mark and CRLF line ends, to match
    // consentFileText. A failed ASSERT here only returns from this helper, not from the calling
    // test.
    ASSERT_TRUE(consentFile().replaceWithText(consentFileText(attribute), false, false, "\r\n"));
}

using ConsentFlow = FrameTest;

TEST_F(ConsentFlow, AnsweringTheFormWritesTheAnswerToTheConsentFile)
{
    struct Case
    {
        const char* buttonText;
        const char* stored;
    };

    for (const auto& c : {Case{"Share with Vendrosil", "1"}, Case{"Don't share", "0"}})
    {
        // Deleting the file leaves the consent unanswered, so each case starts with the form on
        // screen.
        consentFile().deleteFile();
        const auto filter = makeFilter();
        TestEditor editor{*filter};
        const FrameParts parts{editor};
        ASSERT_TRUE(parts.consentForm.isVisible());

        click(parts.button(parts.consentForm, c.buttonText));
        // The check waits for the exact bytes instead of testing at once. On failure it prints the
        // bytes found.
        EXPECT_TRUE(pumpUntil([&] { return fileHolds(c.stored); }, pollTimeout)) << c.buttonText << ": " << fileBytes();
        EXPECT_FALSE(parts.consentForm.isVisible());

        // The preferences, opened afterwards, show the answer.
        click(parts.preferencesButton());
        // The box is ticked only for the "1" (share) case.
        EXPECT_EQ(parts.button(parts.preferences, "Share anonymous usage data with Vendrosil").getToggleState(),
                  juce::String(c.stored) == "1");
    }
}

TEST_F(ConsentFlow, ThePreferencesCheckboxGivesAndWithdrawsTheConsent)
{
    // The file is written before the filter is made, so the instance starts already refused.
    writeAsAnotherInstance("0");
    const auto filter = makeFilter();
    TestEditor editor{*filter};
    const FrameParts parts{editor};
    auto& checkbox = parts.button(parts.preferences, "Share anonymous usage data with Vendrosil");

    EXPECT_FALSE(parts.consentForm.isVisible()) << "answered in the file before the instance started";
    click(parts.preferencesButton());
    EXPECT_FALSE(checkbox.getToggleState());

    click(checkbox);
    EXPECT_TRUE(checkbox.getToggleState());
    EXPECT_TRUE(pumpUntil([] { return fileHolds("1"); }, pollTimeout)) << fileBytes();

    click(checkbox);
    EXPECT_FALSE(checkbox.getToggleState());
    EXPECT_TRUE(pumpUntil([] { return fileHolds("0"); }, pollTimeout)) << fileBytes();
    // After the round trip, the instance's own model agrees with the file.
    EXPECT_EQ(filter->getPluginState().getAnalytics().getConsent(), Model::refused);
}

TEST_F(ConsentFlow, AnotherInstancesAnswerReachesAnOpenEditorWithinAPoll)
{
    const auto filter = makeFilter();
    TestEditor editor{*filter};
    const FrameParts parts{editor};
    auto& checkbox = parts.button(parts.preferences, "Share anonymous usage data with Vendrosil");
    ASSERT_TRUE(parts.consentForm.isVisible());

    writeAsAnotherInstance("1");
    // No click happens here, so only the file change can remove the form within the timeout.
    EXPECT_TRUE(pumpUntil([&] { return !parts.consentForm.isVisible(); }, pollTimeout)) << "the form goes";
    EXPECT_FALSE(parts.overlay.isVisible());
    EXPECT_TRUE(checkbox.getToggleState()) << "the closed preferences follow too";

    writeAsAnotherInstance("0");
    EXPECT_TRUE(pumpUntil([&] { return !checkbox.getToggleState(); }, pollTimeout));
    EXPECT_FALSE(parts.consentForm.isVisible());

    // Only a file can take the answer back; the form asks again.
    writeAsAnotherInstance({});
    EXPECT_TRUE(pumpUntil([&] { return parts.consentForm.isVisible(); }, pollTimeout)) << "the form returns";
    EXPECT_TRUE(parts.overlay.isVisible());
}

TEST_F(ConsentFlow, TwoEditorsOfOneInstanceAndOfTwoInstancesAgree)
{
    const auto first = makeFilter();
    const auto second = makeFilter();
    TestEditor firstEditor{*first};
    TestEditor sameInstance{*first};
    TestEditor otherInstance{*second};

    click(FrameParts{firstEditor}.button(FrameParts{firstEditor}.consentForm, "Share with Vendrosil"));
    // This is checked at once, without pumping, because both editors share one instance's consent.
    // The other instance only learns the answer through the file, hence the wait below.
    EXPECT_FALSE(FrameParts{sameInstance}.consentForm.isVisible()) << "one consent tree per instance";
    EXPECT_TRUE(pumpUntil([&] { return !FrameParts{otherInstance}.consentForm.isVisible(); }, pollTimeout))
        << "the other instance reads the file";
    EXPECT_EQ(second->getPluginState().getAnalytics().getConsent(), Model::given);
}

} // namespace
} // namespace veskPluginSuite::test
