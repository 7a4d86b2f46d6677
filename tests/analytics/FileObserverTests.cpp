#include "analytics/FileObserver.h"
#include "tests/analytics/ControllerTestSupport.h"

#include <gtest/gtest.h>

namespace vendrosil
{
namespace
{

using analytics::test::pump;
using analytics::test::pumpUntil;

constexpr int pollMilliseconds = 50;

class FileObserverTest : public ::testing::Test
{
protected:
    void SetUp() override { folder.getFile().createDirectory(); }

    int pollsUntilQuiet()
    {
        // Several polls, so anything pending has been seen.
        pump(pollMilliseconds * 5);
        return notifications;
    }

    juce::TemporaryFile folder;
    juce::File file = folder.getFile().getChildFile("watched.xml");
    int notifications = 0;
};

TEST_F(FileObserverTest, ReportsEachWriteOnceAndNeverAMissingFile)
{
    FileObserver observer(file, juce::RelativeTime::milliseconds(pollMilliseconds));
    observer.onChange = [this] { ++notifications; };

    EXPECT_EQ(pollsUntilQuiet(), 0) << "a missing file is never reported";

    file.replaceWithText("1");
    EXPECT_EQ(pollsUntilQuiet(), 1);

    EXPECT_EQ(pollsUntilQuiet(), 1) << "an unchanged file is not reported again";

    file.deleteFile();
    EXPECT_EQ(pollsUntilQuiet(), 1) << "a deletion is never reported";

    file.replaceWithText("0");
    EXPECT_EQ(pollsUntilQuiet(), 2) << "a file that reappears is reported";
}

TEST_F(FileObserverTest, ATouchWithTheSameContentIsReported)
{
    file.replaceWithText("1");
    FileObserver observer(file, juce::RelativeTime::milliseconds(pollMilliseconds));
    observer.onChange = [this] { ++notifications; };

    EXPECT_EQ(pollsUntilQuiet(), 0) << "what was there at construction is not a change";

    ASSERT_TRUE(file.setLastModificationTime(juce::Time::getCurrentTime() + juce::RelativeTime::seconds(5)));
    EXPECT_EQ(pollsUntilQuiet(), 1);
}

TEST_F(FileObserverTest, EveryWriteOfARapidSeriesIsSeen)
{
    // Each write lands just after a poll, all within one second: a comparison with the poll's clock
    // at the whole-second resolution JUCE reports on Linux would miss all but the first.
    FileObserver observer(file, juce::RelativeTime::milliseconds(pollMilliseconds));
    observer.onChange = [this] { ++notifications; };

    for (int write = 1; write <= 4; ++write)
    {
        file.replaceWithText(juce::String(write % 2));
        ASSERT_TRUE(pumpUntil([&] { return notifications == write; }, 2000)) << "write " << write << " was missed";
    }
}

TEST_F(FileObserverTest, AWriteInsideTheCallbackIsSeenAtTheNextPoll)
{
    // The analytics controller rewrites the file while it reads it when the consent changed; that
    // write is read back once, finds nothing new and is not rewritten, so the polls settle.
    FileObserver observer(file, juce::RelativeTime::milliseconds(pollMilliseconds));
    observer.onChange = [this]
    {
        if (++notifications == 1)
            file.replaceWithText("1");
    };

    file.replaceWithText("true");
    EXPECT_EQ(pollsUntilQuiet(), 2);
    EXPECT_EQ(pollsUntilQuiet(), 2);
}

TEST_F(FileObserverTest, NoCallbackIsNeededToPoll)
{
    FileObserver observer(file, juce::RelativeTime::milliseconds(pollMilliseconds));
    file.replaceWithText("1");
    pump(pollMilliseconds * 3);

    observer.onChange = [this] { ++notifications; };
    EXPECT_EQ(pollsUntilQuiet(), 0) << "a change seen while no one listened is not replayed";
}

} // namespace
} // namespace vendrosil
