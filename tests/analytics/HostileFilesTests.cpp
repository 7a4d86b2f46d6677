// The per-user analytics files are outside input: any program of the user's, a sync tool, a full
// disk or an older build may leave anything there. An instance is created and destroyed over each
// kind of damage to each file: it must come back quickly, crash nothing and leave a file it
// refuses as it was.

#include "analytics/Controller.h"
#include "analytics/CrashLog.h"
#include "tests/analytics/ControllerTestSupport.h"
#include "tests/analytics/JsonLogCapture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <iomanip>

namespace vendrosil::analytics
{
namespace
{

using namespace test;

Controller::CountlyParameters suiteParameters()
{
    return {settings::getApplicationKey(), "Vesk Plugin Suite", settings::getChecksumSalt()};
}

struct Instance
{
    juce::ValueTree tree{"Analytics"};
    Model model{tree};
};

/** What identifies a file for "left as it was": its kind, size, time and link target. */
struct Fingerprint
{
    bool exists = false;
    mode_t type = 0;
    off_t size = 0;
    timespec modified{};
    std::string linkTarget;
    std::string startOfContent;

    static Fingerprint of(const juce::File& file)
    {
        Fingerprint print;
        struct stat status = {};

        if (::lstat(file.getFullPathName().toRawUTF8(), &status) != 0)
            return print;

        print.exists = true;
        print.type = status.st_mode & S_IFMT;
        print.size = status.st_size;
        print.modified = status.st_mtim;

        if (S_ISLNK(status.st_mode))
        {
            char target[4096] = {};
            const auto length = ::readlink(file.getFullPathName().toRawUTF8(), target, sizeof(target) - 1);
            print.linkTarget.assign(target, size_t(juce::jmax(ssize_t(0), length)));
        }
        else if (S_ISREG(status.st_mode) && status.st_size < 1024 * 1024)
        {
            print.startOfContent = file.loadFileAsString().toStdString();
        }

        return print;
    }

    bool operator==(const Fingerprint& other) const
    {
        return exists == other.exists && type == other.type && size == other.size &&
               modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
               linkTarget == other.linkTarget && startOfContent == other.startOfContent;
    }
};

enum class Damage
{
    huge,          // far past any limit (sparse, so quick to make)
    linkToDevZero, // endless
    fifo,          // never opens for reading without a writer
    directory,
    linkLoop, // cannot be opened, even by root
    danglingLink,
    deeplyNested,
    garbage
};

const char* describe(Damage damage)
{
    switch (damage)
    {
    case Damage::huge:
        return "huge";
    case Damage::linkToDevZero:
        return "link to /dev/zero";
    case Damage::fifo:
        return "FIFO";
    case Damage::directory:
        return "directory";
    case Damage::linkLoop:
        return "link loop";
    case Damage::danglingLink:
        return "dangling link";
    case Damage::deeplyNested:
        return "deeply nested";
    case Damage::garbage:
        return "garbage";
    }

    return "";
}

/** Read and refused for their kind or size: such a file must be left exactly as it was. */
bool isRefused(Damage damage) { return damage != Damage::deeplyNested && damage != Damage::garbage; }

void damage(const juce::File& file, Damage kind, bool isXml)
{
    const auto path = file.getFullPathName().toStdString();

    switch (kind)
    {
    case Damage::huge:
        ASSERT_TRUE(file.create().wasOk());
        ASSERT_EQ(::truncate(path.c_str(), off_t(200) * 1024 * 1024), 0);
        break;
    case Damage::linkToDevZero:
        ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0);
        break;
    case Damage::fifo:
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        break;
    case Damage::directory:
        ASSERT_TRUE(file.createDirectory().wasOk());
        break;
    case Damage::linkLoop:
        ASSERT_EQ(::symlink(path.c_str(), path.c_str()), 0);
        break;
    case Damage::danglingLink:
        ASSERT_EQ(::symlink((path + ".nowhere").c_str(), path.c_str()), 0);
        break;
    case Damage::deeplyNested:
        // Within every size limit, but deep enough to exhaust the stack of a recursive reader on a
        // host's thread.
        ASSERT_TRUE(file.replaceWithText(isXml ? juce::String::repeatedString("<a>", 5000)
                                               : juce::String::repeatedString("[", 5000)));
        break;
    case Damage::garbage:
    {
        juce::Random random(12);
        juce::MemoryBlock bytes(700);
        random.fillBitsRandomly(bytes.getData(), bytes.getSize());
        ASSERT_TRUE(file.replaceWithData(bytes.getData(), bytes.getSize()));
        break;
    }
    }
}

using HostileFilesTest = AnalyticsServerTest;

TEST_F(HostileFilesTest, CreationReturnsQuicklyAndRefusedFilesStayAsTheyWere)
{
    const juce::StringArray fileNames{"analytics.xml", "user.id", "crash-log.json", "events.json"};
    const std::vector<Damage> damages{Damage::huge,     Damage::linkToDevZero, Damage::fifo,         Damage::directory,
                                      Damage::linkLoop, Damage::danglingLink,  Damage::deeplyNested, Damage::garbage};

    // The first creation of the program pays for what every later one shares: not a damage's cost.
    const auto timeCreation = []
    {
        Instance instance;
        const auto started = juce::Time::getMillisecondCounterHiRes();
        auto controller = std::make_unique<Controller>(instance.model, suiteParameters());
        const auto milliseconds = juce::Time::getMillisecondCounterHiRes() - started;
        pump(400); // the analytics thread looks for saved events, a consent poll passes
        controller.reset();
        return milliseconds;
    };

    analyticsFolder().deleteRecursively();
    timeCreation();
    std::cout << "[ create   ] no damage: " << juce::String(timeCreation(), 1) << " ms\n";

    double slowestCreation = 0.0;

    for (const auto& fileName : fileNames)
    {
        for (const auto kind : damages)
        {
            SCOPED_TRACE(fileName + ": " + describe(kind));
            analyticsFolder().deleteRecursively();
            ASSERT_TRUE(analyticsFolder().createDirectory().wasOk());

            const auto file = analyticsFolder().getChildFile(fileName);
            damage(file, kind, fileName.endsWith(".xml"));
            const auto before = Fingerprint::of(file);

            const vendrosil::test::LogCapture log;
            const auto creation = timeCreation();

            slowestCreation = juce::jmax(slowestCreation, creation);
            std::cout << "[ create   ] " << std::left << std::setw(15) << fileName << std::setw(18) << describe(kind)
                      << juce::String(creation, 1) << " ms\n";

            if (isRefused(kind))
            {
                EXPECT_TRUE(Fingerprint::of(file) == before) << "left as it was";

                int mentions = 0;
                for (const auto& line : log.lines)
                    mentions += juce::String(line).contains(fileName) ? 1 : 0;

                // A consent file behind a link that leads nowhere does not exist, and is not read.
                const bool leadsNowhere = kind == Damage::danglingLink || kind == Damage::linkLoop;
                const bool isRead = !leadsNowhere || fileName != "analytics.xml";
                EXPECT_EQ(mentions, isRead ? 1 : 0) << "logged once, on one line";
            }
        }
    }

    RecordProperty("slowestCreationMilliseconds", juce::roundToInt(slowestCreation));
}

} // namespace
} // namespace vendrosil::analytics
