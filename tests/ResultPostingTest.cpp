/*
 * Posts finished perfect-game times to a ResultPosting and checks the three places where they may
 * land: the best record in memory, its file in a temporary folder, and today's list of five times.
 * Each test first loads the record and resets today's times, then posts and compares. The date
 * comes from a callback, so a test can change it between posts.
 */
#include "records/ResultPosting.h"
#include "fakes/RecordBytes.h"
#include "fakes/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using recordbytes::record;
constexpr std::nullopt_t none = std::nullopt;

class Posting : public ::testing::Test {
protected:
    // Returns void because ASSERT_ macros leave the function they stand in with a plain return.
    // The load must give false both for an empty folder and for one with a record already in it.
    void load() {
        ASSERT_FALSE(best.loadBestRecord(folder.path().string()));
        posting.resetTodayTimes();
    }
    std::string fileBytes() const { return TempFolder::read(folder / BestRecord::FileName); }
    std::vector<int> times() const {
        return {posting.todayTimes().begin(), posting.todayTimes().end()};
    }

    TempFolder folder;
    BestRecord best;
    std::string date = "2026/12/22";
    // Declared after the record and the date it uses, since members are built in order. The
    // callback reads the date when it is called, so a test may set it after load().
    ResultPosting posting{best, [this] { return date; }};
};

} // namespace

TEST_F(Posting, TodayStartsAsFiveErasedTimesNoneNew) {
    load();
    EXPECT_EQ(times(), (std::vector<int>{180, 180, 180, 180, 180}));
    EXPECT_FALSE(posting.newBest());
    EXPECT_EQ(posting.newToday(), none);
}

// The comparison uses the unrounded time, the stored value the rounded one: 44.6 beats 45 yet is
// kept as 45, while 45.0 does not. The new-best mark tells of the last game alone, but today's
// mark stays on the last entry made: after 50 to 90 fill the list, 100 enters nowhere and index 4
// stays marked.
TEST_F(Posting, SequencesOfPerfectGames) {
    const struct {
        const char* name;
        std::int16_t startBest;
        std::vector<float> games;
        int best;
        bool newBest;
        std::vector<int> today;
        std::optional<int> newToday;
    } cases[] = {
        {"44.6 against 45 is a new best kept as 45",
         45,
         {44.6f},
         45,
         true,
         {45, 180, 180, 180, 180},
         0},
        {"45.0 against 45 is not", 45, {45.0f}, 45, false, {45, 180, 180, 180, 180}, 0},
        {"strict insertion puts the newer 45 first",
         3600,
         {45.0f, 44.6f},
         45,
         true,
         {45, 45, 180, 180, 180},
         0},
        {"45.0 goes after today's 45, not before it",
         3600,
         {44.6f, 45.0f},
         45,
         false,
         {45, 45, 180, 180, 180},
         1},
        {"180 and more never enter the initial list",
         3600,
         {180.0f, 250.4f},
         180,
         false,
         {180, 180, 180, 180, 180},
         none},
        {"a new entry stays marked when a later time enters nowhere",
         30,
         {50.0f, 60.0f, 70.0f, 80.0f, 90.0f, 100.0f},
         30,
         false,
         {50, 60, 70, 80, 90},
         4},
        {"after an erase any time under 180 is a new best",
         180,
         {179.4f},
         179,
         true,
         {179, 180, 180, 180, 180},
         0},
        {"the fifth entry drops out",
         3600,
         {60.0f, 50.0f, 40.0f, 30.0f, 20.0f, 55.0f},
         20,
         false,
         {20, 30, 40, 50, 55},
         4},
    };
    for (const auto& c : cases) {
        TempFolder here;
        BestRecord record;
        ResultPosting post(record, [] { return std::string("2026/12/22"); });
        ASSERT_FALSE(record.loadBestRecord(here.path().string()));
        post.resetTodayTimes();
        // Set after the load, so that the case's own best is the one in force when the games are
        // posted.
        record.setBestSeconds(c.startBest);
        for (const float t : c.games) {
            post.postPerfectTime(t);
        }
        EXPECT_EQ(record.bestSeconds(), c.best) << c.name;
        EXPECT_EQ(post.newBest(), c.newBest) << c.name;
        EXPECT_EQ(std::vector<int>(post.todayTimes().begin(), post.todayTimes().end()), c.today)
            << c.name;
        EXPECT_EQ(post.newToday(), c.newToday) << c.name;
    }
}

// The file holds ten characters of the date, so "Tuesday, 22 December 2026" is cut to "Tuesday, 2"
// there and stays whole in memory.
TEST_F(Posting, NewBestKeepsTheFullDateAndWritesWhatFits) {
    load();
    date = "Tuesday, 22 December 2026";
    posting.postPerfectTime(44.6f);
    EXPECT_EQ(best.bestSeconds(), 45);
    EXPECT_EQ(best.dateText(), "Tuesday, 22 December 2026");
    EXPECT_EQ(fileBytes(), recordbytes::record("Tuesday, 2", 45));
}

TEST_F(Posting, SlowerGameLeavesTheFileAlone) {
    load();
    posting.postPerfectTime(40.0f);
    const std::string before = fileBytes();
    posting.postPerfectTime(41.0f);
    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(best.bestSeconds(), 40);
}

TEST_F(Posting, ClearHighlightsMarksNothingNew) {
    load();
    posting.postPerfectTime(40.0f);
    ASSERT_TRUE(posting.newBest());
    posting.clearHighlights();
    EXPECT_FALSE(posting.newBest());
    EXPECT_EQ(posting.newToday(), none);
    EXPECT_EQ(times(), (std::vector<int>{40, 180, 180, 180, 180}));
}

TEST_F(Posting, FailedWriteKeepsTheNewBestInForce) {
    TempFolder::write(folder / BestRecord::FileName, record("2026/03/04", 65));
    load();
    // No file may grow past 0 bytes now, so every write fails with EFBIG.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process; ignored, it lets the write return its error instead.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = saved;
    // Lowers the soft limit alone: the hard one stays, so the saved limit can be restored without
    // privileges.
    none.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
    posting.postPerfectTime(44.6f);
    // Results are copied now and checked once the limit is restored, because the erase below
    // overwrites them and a failed check may itself have to write to a file.
    const int bestAfterBest = best.bestSeconds();
    const std::string dateAfterBest = best.dateText();
    const bool newAfterBest = posting.newBest();
    best.eraseBestRecord();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(bestAfterBest, 45);
    EXPECT_TRUE(newAfterBest);
    EXPECT_EQ(dateAfterBest, date);
    EXPECT_EQ(best.bestSeconds(), 180);
    EXPECT_EQ(best.dateText(), " - - - - ");
    // The old 65 must survive whole: a write that emptied the file before failing would show here.
    EXPECT_EQ(fileBytes(), record("2026/03/04", 65)) << "both writes failed";
}
