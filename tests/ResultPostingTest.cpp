/*
 * Follows the time of a perfect game into today's list of five and into the stored best, and
 * checks what the view shows and what the record file holds. A BestRecord and a ResultPosting
 * share one fake view, and the file lies in a temporary folder. The fixture's tests call load()
 * before anything else, which reads the record and then resets today's list; the table test builds
 * its own set of objects for each row instead.
 */
#include "records/ResultPosting.h"
#include "fakes/FakeRecordView.h"
#include "fakes/RecordBytes.h"
#include "fakes/TempFolder.h"
#include "quiz/ClockText.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <array>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using recordbytes::record;
constexpr Colour Y = Colour::Yellow;
constexpr Colour W = Colour::White;

class Posting : public ::testing::Test {
protected:
    void load() {
        // The folder usually has no record file yet, and that must not count as a failure: the
        // result has to be false with or without one.
        ASSERT_FALSE(best.loadBestRecord(folder.path().string()));
        posting.resetTodayTimes();
    }
    std::string fileBytes() const { return TempFolder::read(folder / BestRecord::FileName); }
    std::vector<int> times() const {
        return {posting.todayTimes().begin(), posting.todayTimes().end()};
    }

    TempFolder folder;
    FakeRecordView view;
    BestRecord best{view};
    std::string date = "2026/12/22";
    // Declared after best and view because it is built from them. The lambda reads date when it is
    // called, so a test can change the date after the fixture is made.
    ResultPosting posting{best, view, [this] { return date; }};
};

} // namespace

TEST_F(Posting, TodayStartsAsFiveErasedTimesInWhite) {
    load();
    EXPECT_EQ(times(), (std::vector<int>{180, 180, 180, 180, 180}));
    EXPECT_EQ(view.today, (std::array<std::string, 5>{"3:00", "3:00", "3:00", "3:00", "3:00"}));
    EXPECT_EQ(view.todayColour, (std::array<Colour, 5>{W, W, W, W, W}));
}

// A time is compared unrounded and kept rounded: 44.6 beats a best of 45 and is stored as 45,
// while 45.0 does not beat it. The list works alike, so 44.6 goes before a 45 and 45.0 after it.
// In the last row 55 takes fifth place from 60 and becomes the one yellow entry, and the best of
// 20 turns white again.
TEST_F(Posting, SequencesOfPerfectGames) {
    const struct {
        const char* name;
        std::int16_t startBest;
        std::vector<float> games;
        int best;
        Colour bestColour;
        std::vector<int> today;
        std::array<Colour, 5> colours;
    } cases[] = {
        {"44.6 against 45 is a new best kept as 45",
         45,
         {44.6f},
         45,
         Y,
         {45, 180, 180, 180, 180},
         {Y, W, W, W, W}},
        {"45.0 against 45 is not", 45, {45.0f}, 45, W, {45, 180, 180, 180, 180}, {Y, W, W, W, W}},
        {"strict insertion puts the newer 45 first",
         3600,
         {45.0f, 44.6f},
         45,
         Y,
         {45, 45, 180, 180, 180},
         {Y, W, W, W, W}},
        {"45.0 goes after today's 45, not before it",
         3600,
         {44.6f, 45.0f},
         45,
         W,
         {45, 45, 180, 180, 180},
         {W, Y, W, W, W}},
        {"180 and more never enter the initial list",
         3600,
         {180.0f, 250.4f},
         180,
         W,
         {180, 180, 180, 180, 180},
         {W, W, W, W, W}},
        {"a yellow entry stays when a later time enters nowhere",
         30,
         {50.0f, 60.0f, 70.0f, 80.0f, 90.0f, 100.0f},
         30,
         W,
         {50, 60, 70, 80, 90},
         {W, W, W, W, Y}},
        {"after an erase any time under 180 is a new best",
         180,
         {179.4f},
         179,
         Y,
         {179, 180, 180, 180, 180},
         {Y, W, W, W, W}},
        {"the fifth entry drops out",
         3600,
         {60.0f, 50.0f, 40.0f, 30.0f, 20.0f, 55.0f},
         20,
         W,
         {20, 30, 40, 50, 55},
         {W, W, W, W, Y}},
    };
    for (const auto& c : cases) {
        TempFolder here;
        FakeRecordView shown;
        BestRecord record(shown);
        ResultPosting post(record, shown, [] { return std::string("2026/12/22"); });
        ASSERT_FALSE(record.loadBestRecord(here.path().string()));
        post.resetTodayTimes();
        // Set after the load, so that the games meet the row's starting best and not the one
        // loading left.
        record.setBestSeconds(c.startBest);
        for (const float t : c.games) {
            post.postPerfectTime(t);
        }
        EXPECT_EQ(record.bestSeconds(), c.best) << c.name;
        EXPECT_EQ(shown.jikanColour, c.bestColour) << c.name;
        EXPECT_EQ(std::vector<int>(post.todayTimes().begin(), post.todayTimes().end()), c.today)
            << c.name;
        EXPECT_EQ(shown.todayColour, c.colours) << c.name;
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(shown.today[i], clockText(c.today[i])) << c.name << " entry " << i;
        }
    }
}

TEST_F(Posting, NewBestIsShownAndWrittenWithTheFullDate) {
    load();
    date = "Tuesday, 22 December 2026";
    posting.postPerfectTime(44.6f);
    EXPECT_EQ(view.jikan, "0:45");
    EXPECT_EQ(view.namae, "Tuesday, 22 December 2026");
    EXPECT_FALSE(view.namaeFromFile);
    // The view gets the whole date, but the file has room for its first ten characters only; 44.6
    // is stored as 45.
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

TEST_F(Posting, ClearHighlightsTurnsEverythingWhite) {
    load();
    posting.postPerfectTime(40.0f);
    ASSERT_EQ(view.jikanColour, Y);
    posting.clearHighlights();
    EXPECT_EQ(view.jikanColour, W);
    EXPECT_EQ(view.todayColour, (std::array<Colour, 5>{W, W, W, W, W}));
    // Only the colours go back; the times stay in the list.
    EXPECT_EQ(times(), (std::vector<int>{40, 180, 180, 180, 180}));
}

TEST_F(Posting, FailedWriteKeepsTheNewBestOnScreen) {
    TempFolder::write(folder / BestRecord::FileName, record("2026/03/04", 65));
    load();
    // No file may grow past 0 bytes now, so every write fails with EFBIG.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ would end the test process by default. While it is ignored, a write past the limit
    // just fails.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = saved;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    none.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
    posting.postPerfectTime(44.6f);
    // Copied now, because the erase below changes the same view.
    const FakeRecordView afterBest = view;
    const int bestAfterBest = best.bestSeconds();
    best.eraseBestRecord();
    // Put back before the first EXPECT, as the limit holds for the whole process, including a test
    // report written to a file.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(bestAfterBest, 45);
    EXPECT_EQ(afterBest.jikan, "0:45");
    EXPECT_EQ(afterBest.jikanColour, Y);
    EXPECT_EQ(afterBest.namae, date);
    EXPECT_EQ(best.bestSeconds(), 180);
    EXPECT_EQ(view.jikan, "3:00");
    EXPECT_EQ(fileBytes(), record("2026/03/04", 65)) << "both writes failed";
}
