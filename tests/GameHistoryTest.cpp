#include "records/GameHistory.h"
#include "fakes/HistoryGames.h"
#include "fakes/TempFolder.h"
#include "records/RecordFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using historygames::game;

namespace {

// 2026-12-25 05:00:00 UTC
constexpr std::time_t christmasMorning = 1798174800;

const std::string header =
    "ended\tranges\tright\twrong\ttimeouts\tscore\tseconds\tperfect\tanswers\tanswer_seconds\t"
    "left_numbers\tright_numbers";

// A history of `games` lines of one game, as the game writes them.
std::string historyOf(int games) {
    const std::string line = historyline::format(
        {"2026-12-24T19:00:00+09:00", historygames::game(RangeMode::UpTo20, 10)});
    std::string bytes = header + "\n";
    for (int i = 0; i < games; ++i) {
        bytes += line + "\n";
    }
    return bytes;
}

// The games of a history file's bytes: its lines but the header.
long gamesIn(const std::string& bytes) {
    return bytes.empty() ? 0 : std::count(bytes.begin(), bytes.end(), '\n') - 1;
}

class HistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        savedTz = tz == nullptr ? "" : tz;
        hadTz = tz != nullptr;
        setenv("TZ", "JST-9", 1);
        tzset();
    }
    void TearDown() override {
        if (hadTz) {
            setenv("TZ", savedTz.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    std::string historyFile() const { return TempFolder::read(folder / GameHistory::FileName); }
    std::string olderFile() const { return TempFolder::read(folder / GameHistory::OlderFileName); }
    std::string folderText() const { return folder.path().string(); }

    TempFolder folder;
    GameHistory history{[] { return christmasMorning; }};

private:
    std::string savedTz;
    bool hadTz = false;
};

} // namespace

// Every field of a line as the game writes it, and read back the same.
TEST_F(HistoryTest, LinesHoldEveryFieldAndReadBack) {
    // The helper takes right answers, then timeouts, and makes the rest wrong: 7 and 1 give seven
    // right, two wrong and one timeout, written as oooooooxx-.
    GameSummary mixed = game(RangeMode::UpTo20, 7, 1, 1.25);
    // With the last five questions in another range, the ranges field lists all ten, one per
    // question; a game of a single range writes its name once.
    for (std::size_t i = 5; i < 10; ++i) {
        mixed.questions[i].range = RangeMode::FourDigits;
    }
    // The seconds field is more than the sum of the answer times: ten answers of 1.50 make 15.00,
    // yet the line says 25.00. The score is ten per right answer.
    const struct {
        const char* name;
        GameSummary game;
        std::string line;
    } cases[] = {
        {"a perfect game of one range", game(RangeMode::UpTo100, 10, 0, 1.5),
         "2026-12-25T14:00:00+09:00\tupto100\t10\t0\t0\t100\t25.00\tyes\toooooooooo\t"
         "1.50,1.50,1.50,1.50,1.50,1.50,1.50,1.50,1.50,1.50"},
        {"a game whose range changed, with a timeout", mixed,
         "2026-12-25T14:00:00+09:00\tupto20,upto20,upto20,upto20,upto20,4digits,4digits,4digits,"
         "4digits,4digits\t7\t2\t1\t70\t31.25\tno\toooooooxx-\t"
         "1.25,1.25,1.25,1.25,1.25,1.25,1.25,1.25,1.25,10.00"},
        {"nothing right, all timed out", game(RangeMode::ThreeDigits, 0, 10),
         "2026-12-25T14:00:00+09:00\t3digits\t0\t0\t10\t0\t110.01\tno\t----------\t"
         "10.00,10.00,10.00,10.00,10.00,10.00,10.00,10.00,10.00,10.00"},
    };
    for (const auto& c : cases) {
        const HistoryEntry entry{historyline::localTimestamp(christmasMorning), c.game};
        const std::string line = historyline::format(entry);
        EXPECT_EQ(line, c.line) << c.name;
        const auto back = historyline::parse(line);
        ASSERT_TRUE(back) << c.name;
        // Compared as text, because times are written with two decimals and a double read back
        // need not equal the one written.
        EXPECT_EQ(historyline::format(*back), line) << c.name;
        EXPECT_EQ(back->game.score, c.game.score) << c.name;
        EXPECT_EQ(back->game.perfect, c.game.perfect) << c.name;
        ASSERT_EQ(back->game.questions.size(), c.game.questions.size()) << c.name;
        for (std::size_t i = 0; i < c.game.questions.size(); ++i) {
            EXPECT_EQ(back->game.questions[i].range, c.game.questions[i].range) << c.name << i;
            EXPECT_EQ(back->game.questions[i].outcome, c.game.questions[i].outcome) << c.name << i;
        }
    }
    EXPECT_EQ(historyline::header(), header);
}

// What was not written whole by the game is passed over and counted, and the rest is read; the
// file is left as it was.
TEST_F(HistoryTest, ReadingSkipsTornGarbledAndHostileLines) {
    const std::string good = historyline::format(
        {historyline::localTimestamp(christmasMorning), game(RangeMode::UpTo20, 10)});
    // Swaps the first match of from, which has to occur in the line: replace throws when find
    // returns npos. Tabs around a pattern tie it to a whole field, so that 10 cannot hit digits
    // inside another one.
    const auto with = [&good](const std::string& from, const std::string& to) {
        std::string line = good;
        line.replace(line.find(from), from.size(), to);
        return line + "\n";
    };
    // A score of 90 fails because it contradicts ten right answers. Z is padded to the six
    // characters of +09:00, so the columns after it do not shift. The binary case gives its length
    // because the literal starts with a zero byte, which would otherwise end the string.
    const struct {
        const char* name;
        std::string bytes;
        int skipped;
    } cases[] = {
        {"a field missing", good.substr(0, good.rfind('\t')) + "\n", 1},
        {"a field too many", good + "\t1\n", 1},
        {"a day that does not exist", with("2026-12-25", "2026-02-30"), 1},
        {"a leap day of a year without one", with("2026-12-25", "2026-02-29"), 1},
        {"no offset", with("+09:00", "Z     "), 1},
        {"counts that disagree with the answers", with("\t10\t0\t0\t", "\t9\t1\t0\t"), 1},
        {"a score that disagrees", with("\t100\t", "\t90\t"), 1},
        {"perfect with a wrong answer", with("\tyes\toooooooooo", "\tyes\tooooooooox"), 1},
        {"a range of nobody's", with("\tupto20\t", "\tupto30\t"), 1},
        {"negative seconds", with("\t30.00\t", "\t-30.0\t"), 1},
        {"seconds as an exponent", with("\t30.00\t", "\t3.0e1\t"), 1},
        {"a hostile long line", std::string(1 << 20, 'A') + "\n", 1},
        {"a long line of fields", with("\tupto20\t", "\t" + std::string(4000, ',') + "\t"), 1},
        {"binary garbage", std::string("\x00\xff\xfe\t\x01\x80", 6) + "\n", 1},
        {"an empty line", "\n", 1},
        {"a second header", header + "\n", 0},
        {"a line ended as a spreadsheet may", good + "\r\n", 0},
        {"a torn last line", good.substr(0, 40), 1},
    };
    for (const auto& c : cases) {
        const std::string bytes = header + "\n" + good + "\n" + c.bytes;
        TempFolder::write(folder / GameHistory::FileName, bytes);
        const HistoryRead read = readHistory(folderText());
        EXPECT_FALSE(read.error) << c.name;
        EXPECT_EQ(read.skipped, c.skipped) << c.name;
        // A second entry is due only for the line ended with a carriage return; a repeated header
        // is neither an entry nor skipped.
        EXPECT_EQ(read.entries.size(), c.skipped == 0 && c.bytes != header + "\n" ? 2u : 1u)
            << c.name;
        EXPECT_EQ(historyFile(), bytes) << c.name << ": reading changed the file";
    }
}

// A missing file reads as an empty history without an error, which sets it apart from a file that
// is there but refused.
TEST_F(HistoryTest, FirstGameMakesTheFileWithItsHeaderThenLinesFollow) {
    EXPECT_TRUE(readHistory(folderText()).entries.empty());
    EXPECT_FALSE(readHistory(folderText()).error) << "no history yet is no error";
    ASSERT_FALSE(history.append(folderText(), game(RangeMode::UpTo20, 10)));
    ASSERT_FALSE(history.append(folderText(), game(RangeMode::FourDigits, 3, 2)));
    const std::string text = historyFile();
    EXPECT_TRUE(text.starts_with(header + "\n2026-12-25T14:00:00+09:00\tupto20\t10\t"));
    // Three newlines are the header and two games, so the second append wrote no header again.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
    const HistoryRead read = readHistory(folderText());
    ASSERT_EQ(read.entries.size(), 2u);
    EXPECT_EQ(read.entries[1].game.score, 30);
    EXPECT_EQ(read.skipped, 0);
    EXPECT_FALSE(fs::exists(folder / GameHistory::LossFileName));
    EXPECT_EQ(historyHealth(folderText()).lastLoss, 0);
}

// What a copy killed in the middle of its write left (part of a line, even of the header) goes
// before the next game is appended; anything else at the end stays, whatever ends its lines.
TEST_F(HistoryTest, AppendTakesAwayOnlyATornPartOfItsOwnLine) {
    const std::string whole =
        historyline::format({"2026-12-24T19:00:00+09:00", game(RangeMode::UpTo20, 10)});
    std::string crOnly = header + "\r";
    for (int i = 0; i < 5; ++i) {
        crOnly += whole + "\r";
    }
    const std::string crlf = header + "\r\n" + whole + "\r\n" + whole + "\r";
    const std::string note = header + "\n" + whole + "\nTaro had a cold: slow today";
    // Its last pair is 12 and 17: cut by a byte, it still reads as a game asked 12 and 1.
    GameSummary withNumbers = game(RangeMode::UpTo20, 9);
    for (QuestionResult& question : withNumbers.questions) {
        question.numbers = Question{12, 17, 1};
    }
    const std::string numbered =
        historyline::format({"2026-12-24T19:30:00+09:00", std::move(withNumbers)});
    const struct {
        const char* name;
        std::string before;
        std::string kept;
        std::size_t games;
        int skipped;
    } cases[] = {
        {"part of a line", header + "\n" + whole + "\n" + whole.substr(0, 40),
         header + "\n" + whole + "\n", 2, 0},
        {"part of a line's stamp", header + "\n" + whole + "\n2026-12-2",
         header + "\n" + whole + "\n", 2, 0},
        {"part of the header", header.substr(0, 9), header + "\n", 1, 0},
        {"a whole line without its newline", header + "\n" + whole, header + "\n" + whole + "\n", 2,
         0},
        {"a line with the numbers cut in its last number",
         header + "\n" + whole + "\n" + numbered.substr(0, numbered.size() - 1),
         header + "\n" + whole + "\n", 2, 0},
        {"a line with the numbers without its newline", header + "\n" + whole + "\n" + numbered,
         header + "\n" + whole + "\n", 2, 0},
        {"a note that begins as the header does", header + "\n" + whole + "\nended",
         header + "\n" + whole + "\nended\n", 2, 1},
        {"a hostile tail longer than any line", header + "\n" + std::string(3000, 'A'),
         header + "\n" + std::string(3000, 'A') + "\n", 1, 1},
        {"lines ended by a carriage return alone", crOnly, crOnly, 6, 0},
        {"a line ended as a spreadsheet does, but for its newline", crlf, crlf, 3, 0},
        {"a parent's note last, without a newline", note, note + "\n", 2, 1},
    };
    for (const auto& c : cases) {
        TempFolder::write(folder / GameHistory::FileName, c.before);
        ASSERT_FALSE(history.append(folderText(), game(RangeMode::UpTo100, 8))) << c.name;
        const std::string after = historyFile();
        EXPECT_EQ(after.substr(0, c.kept.size()), c.kept) << c.name;
        EXPECT_TRUE(
            after.substr(c.kept.size()).starts_with("2026-12-25T14:00:00+09:00\tupto100\t8\t"))
            << c.name << ":\n"
            << after;
        const HistoryRead read = readHistory(folderText());
        EXPECT_EQ(read.entries.size(), c.games) << c.name;
        EXPECT_EQ(read.skipped, c.skipped) << c.name;
    }
}

// Never through a link, never into anything but a regular file: the line is lost, the file
// pointed at is untouched, and the parent's view is told.
TEST_F(HistoryTest, ALinkOrAFolderInPlaceOfTheFileIsRefused) {
    // health is the reason historyHealth has to report. The dangling link names a file that does
    // not exist, which an open that follows links and creates files would make. A plain write-only
    // open of a FIFO without a reader blocks, so a mistake there would show as a hang.
    const struct {
        const char* name;
        std::function<void(const fs::path& folder, const fs::path& file)> make;
        std::error_code health;
    } cases[] = {
        {"a link to a file of the player's",
         [](const fs::path& folder, const fs::path& file) {
             TempFolder::write(folder / "passwd", "root:x:0:0\n");
             fs::create_symlink(folder / "passwd", file);
         },
         RecordError::Link},
        {"a dangling link",
         [](const fs::path& folder, const fs::path& file) {
             fs::create_symlink(folder / "made-by-append", file);
         },
         RecordError::Link},
        {"a folder", [](const fs::path&, const fs::path& file) { fs::create_directory(file); },
         RecordError::NotRegularFile},
        {"a FIFO", [](const fs::path&, const fs::path& file) { ::mkfifo(file.c_str(), 0600); },
         RecordError::NotRegularFile},
    };
    for (const auto& c : cases) {
        TempFolder place;
        c.make(place.path(), place / GameHistory::FileName);
        const std::string where = place.path().string();
        EXPECT_TRUE(history.append(where, game(RangeMode::UpTo20, 10))) << c.name;
        EXPECT_FALSE(fs::exists(place / "made-by-append")) << c.name;
        if (fs::exists(place / "passwd")) {
            EXPECT_EQ(TempFolder::read(place / "passwd"), "root:x:0:0\n") << c.name;
        }
        const HistoryHealth health = historyHealth(where);
        EXPECT_EQ(health.cannotWrite, c.health) << c.name;
        EXPECT_GT(health.lastLoss, 0) << c.name << ": the loss is not marked";
        const HistoryRead read = readHistory(where);
        EXPECT_TRUE(read.entries.empty()) << c.name;
        EXPECT_TRUE(read.error) << c.name << ": the view would not say why it shows nothing";
    }
}

// A full disk, as the write sees it: nothing of the line stays, the loss is marked, and the
// history still reads whole.
TEST_F(HistoryTest, AFullDiskLosesTheLineWhole) {
    ASSERT_FALSE(history.append(folderText(), game(RangeMode::UpTo20, 10)));
    const std::string before = historyFile();
    const struct {
        const char* name;
        GameHistory::WriteCall write;
    } cases[] = {
        {"nothing written",
         [](int, const void*, std::size_t, off_t) -> ssize_t {
             errno = ENOSPC;
             return -1;
         }},
        {"part of the line written", [](int fd, const void* bytes, std::size_t size,
                                        off_t at) { return ::pwrite(fd, bytes, size / 2, at); }},
    };
    for (const auto& c : cases) {
        fs::remove(folder / GameHistory::LossFileName);
        GameHistory full([] { return christmasMorning; }, {.write = c.write});
        EXPECT_EQ(full.append(folderText(), game(RangeMode::UpTo100, 5)),
                  std::make_error_code(std::errc::no_space_on_device))
            << c.name;
        EXPECT_EQ(historyFile(), before) << c.name;
        EXPECT_GT(historyHealth(folderText()).lastLoss, 0) << c.name;
        const HistoryRead read = readHistory(folderText());
        EXPECT_EQ(read.entries.size(), 1u) << c.name;
        EXPECT_EQ(read.skipped, 0) << c.name;
    }
}

// Past its bound the file moves whole to the older one, which the next move replaces: the newest
// games are always read, and in order.
TEST_F(HistoryTest, AFullHistoryMovesToTheOlderFile) {
    int second = 0;
    GameHistory small([&second] { return christmasMorning + second++; }, {.maxGames = 3});
    for (int i = 0; i < 8; ++i) {
        ASSERT_FALSE(small.append(folderText(), game(RangeMode::UpTo20, i))) << i;
    }
    const HistoryRead read = readHistory(folderText());
    std::vector<int> scores;
    for (const HistoryEntry& entry : read.entries) {
        scores.push_back(entry.game.score);
    }
    // 0 1 2 went first, 3 4 5 are the older file now, 6 7 the current one.
    EXPECT_EQ(scores, (std::vector<int>{30, 40, 50, 60, 70}));
    EXPECT_EQ(read.skipped, 0);
    EXPECT_TRUE(TempFolder::read(folder / GameHistory::OlderFileName).starts_with(header + "\n"));
    EXPECT_TRUE(historyFile().starts_with(header + "\n"));
}

// Two copies of the game appending at once keep every line of both, whole, the bound's moves
// included.
TEST_F(HistoryTest, TwoWritersRacingKeepEveryLine) {
    for (const int bound : {GameHistory::MaxGames, 150}) {
        TempFolder place;
        const std::string where = place.path().string();
        std::vector<pid_t> writers;
        for (int writer = 0; writer < 2; ++writer) {
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                GameHistory own([] { return christmasMorning; }, {.maxGames = bound});
                int failed = 0;
                for (int i = 0; i < 100; ++i) {
                    failed += own.append(where, game(RangeMode::UpTo20, writer * 10)) ? 1 : 0;
                }
                _exit(failed == 0 ? 0 : 1);
            }
            writers.push_back(pid);
        }
        for (const pid_t pid : writers) {
            int status = 0;
            waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer lost lines";
        }
        const HistoryRead read = readHistory(where);
        EXPECT_EQ(read.skipped, 0);
        if (bound == GameHistory::MaxGames) {
            int perfect = 0;
            for (const HistoryEntry& entry : read.entries) {
                perfect += entry.game.perfect ? 1 : 0;
            }
            EXPECT_EQ(read.entries.size(), 200u);
            EXPECT_EQ(perfect, 100);
        } else {
            // Moved once, at 150 games: the older file holds those, the current one the rest.
            EXPECT_EQ(read.entries.size(), 200u);
        }
    }
}

// A file moves when it holds its bound of games, not one game sooner or later: counted in a short
// file, told from the length of its last lines in a long one, which only its end is read of.
TEST_F(HistoryTest, TheFileMovesExactlyAtItsBound) {
    const struct {
        int bound;
        int games;
        long older;
        long current;
    } cases[] = {
        {2, 1, 0, 2},
        {2, 2, 2, 1},
        {400, 399, 0, 400},
        {400, 400, 400, 1},
    };
    ASSERT_GT(historyOf(399).size(), 40'000u) << "the long file is not long";
    for (const auto& c : cases) {
        fs::remove(folder / GameHistory::OlderFileName);
        TempFolder::write(folder / GameHistory::FileName, historyOf(c.games));
        GameHistory bounded([] { return christmasMorning; }, {.maxGames = c.bound});
        ASSERT_FALSE(bounded.append(folderText(), game(RangeMode::UpTo100, 8)));
        EXPECT_EQ(gamesIn(olderFile()), c.older) << c.games << " of " << c.bound;
        EXPECT_EQ(gamesIn(historyFile()), c.current) << c.games << " of " << c.bound;
    }
}

// Two copies at the bound of 2. The one that opened the full file before the other moved it
// finds, once it has the lock, that the file is no longer the history, and opens the new one;
// the one that moved it holds the new file's lock while it writes there.
TEST_F(HistoryTest, TwoWritersAtTheMoveKeepEveryLineTheyReport) {
    const auto seams = [](std::function<void(GameHistory::Step)> step, int* pauses) {
        return GameHistory::Seams{
            .maxGames = 2, .lockPause = [pauses] { ++*pauses; }, .step = std::move(step)};
    };
    const auto scores = [](const std::string& bytes) {
        std::vector<int> found;
        std::istringstream lines(bytes);
        for (std::string line; std::getline(lines, line);) {
            if (const auto entry = historyline::parse(line)) {
                found.push_back(entry->game.score);
            }
        }
        return found;
    };
    {
        // The other moves the file while this one waits between its open and its lock.
        TempFolder::write(folder / GameHistory::FileName, historyOf(2));
        int pauses = 0;
        GameHistory mover([] { return christmasMorning; }, seams({}, &pauses));
        std::error_code moved;
        bool once = false;
        GameHistory waiter([] { return christmasMorning; },
                           seams(
                               [&](GameHistory::Step step) {
                                   if (step == GameHistory::Step::Opened && !once) {
                                       once = true;
                                       moved =
                                           mover.append(folderText(), game(RangeMode::UpTo20, 3));
                                   }
                               },
                               &pauses));
        ASSERT_FALSE(waiter.append(folderText(), game(RangeMode::UpTo20, 4)));
        ASSERT_FALSE(moved);
        EXPECT_EQ(gamesIn(olderFile()), 2) << "a line went into the moved file";
        EXPECT_EQ(scores(historyFile()), (std::vector<int>{30, 40}));
    }
    {
        // The other comes while the mover writes its line into the new file.
        fs::remove(folder / GameHistory::OlderFileName);
        TempFolder::write(folder / GameHistory::FileName, historyOf(2));
        int pauses = 0;
        GameHistory other([] { return christmasMorning; }, seams({}, &pauses));
        std::error_code otherError;
        bool movedFirst = false;
        GameHistory mover([] { return christmasMorning; },
                          seams(
                              [&](GameHistory::Step step) {
                                  movedFirst = movedFirst || step == GameHistory::Step::Moved;
                                  if (step == GameHistory::Step::Writing && movedFirst) {
                                      movedFirst = false;
                                      otherError =
                                          other.append(folderText(), game(RangeMode::UpTo20, 4));
                                  }
                              },
                              &pauses));
        ASSERT_FALSE(mover.append(folderText(), game(RangeMode::UpTo20, 3)));
        const std::vector<int> kept = scores(historyFile());
        EXPECT_EQ(kept.front(), 30) << "the mover's line is lost";
        EXPECT_EQ(kept.size(), otherError ? 1u : 2u) << "a line reported kept is lost";
        EXPECT_EQ(readHistory(folderText()).skipped, 0);
        EXPECT_EQ(otherError, std::errc::resource_unavailable_try_again)
            << "the other wrote while the mover held no lock";
    }
}

// A folder where the older file goes: the full file cannot move, so it keeps every game past its
// bound, and the parent's view is told why.
TEST_F(HistoryTest, ARotationThatCannotMoveKeepsEveryGameAndSaysWhy) {
    EXPECT_FALSE(historyHealth(folderText()).cannotKeepOlder);
    fs::create_directory(folder / GameHistory::OlderFileName);
    TempFolder::write(folder / GameHistory::OlderFileName / "photo.png", "png");
    GameHistory bounded([] { return christmasMorning; }, {.maxGames = 2});
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(bounded.append(folderText(), game(RangeMode::UpTo20, i))) << i;
    }
    const HistoryRead read = readHistory(folderText());
    EXPECT_EQ(read.entries.size(), 5u);
    EXPECT_FALSE(read.error) << "the history reads whole: " << read.error.message();
    const HistoryHealth health = historyHealth(folderText());
    EXPECT_EQ(health.cannotKeepOlder, std::errc::is_a_directory);
    EXPECT_FALSE(health.cannotWrite);
    EXPECT_EQ(health.lastLoss, 0);
}

// However large the file, an append reads only its end: an 8 GB file (sparse here) costs it no
// more memory than an empty one, under an address-space limit a whole read cannot fit in.
TEST_F(HistoryTest, AnOversizedHistoryCostsAnAppendNoMore) {
    // Its end holds no line of a game: it is not moved over the games kept before.
    TempFolder::write(folder / GameHistory::OlderFileName, historyOf(4));
    {
        const int fd = ::open((folder / GameHistory::FileName).c_str(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        const std::string bytes = historyOf(3);
        ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
        ASSERT_EQ(::ftruncate(fd, 8LL << 30), 0);
        ::close(fd);
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::ifstream status("/proc/self/status");
        std::string word;
        unsigned long long kib = 0;
        while (status >> word && word != "VmSize:") {
        }
        status >> kib;
        const rlimit limit{(kib << 10) + (256ULL << 20), RLIM_INFINITY};
        ::setrlimit(RLIMIT_AS, &limit);
        try {
            _exit(history.append(folderText(), game(RangeMode::UpTo20, 10)) ? 1 : 0);
        } catch (...) {
            _exit(2);
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the append died";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the append failed";
    const HistoryRead read = readHistory(folderText());
    ASSERT_FALSE(read.entries.empty());
    EXPECT_TRUE(read.entries.back().game.perfect) << "the game is not kept";
    ASSERT_EQ(fs::file_size(folder / GameHistory::OlderFileName), historyOf(4).size())
        << "the older games were replaced";
    EXPECT_EQ(olderFile(), historyOf(4));
}

// A file so large (sparse, on a memory file system) that counting its games from its size would
// overflow a 64-bit product still moves at its bound, and the note typed last moves with its own
// line end.
TEST_F(HistoryTest, AHugeOrUnendedFullFileMovesWhole) {
    const std::string note = "Hanako played with her brother";
    const struct {
        const char* name;
        fs::path place;
        off_t hole;
        std::string last;
    } cases[] = {
        {"a sparse file of 2^60 bytes", "/dev/shm", off_t{1} << 60, ""},
        {"a note typed last", fs::temp_directory_path(), 0, note},
    };
    for (const auto& c : cases) {
        if (!fs::is_directory(c.place)) {
            continue;
        }
        std::string pattern = (c.place / "sujikko-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        const fs::path where = pattern;
        const std::string bytes = historyOf(3) + c.last;
        const int fd = ::open((where / GameHistory::FileName).c_str(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        const bool made = c.hole == 0 || ::ftruncate(fd, c.hole) == 0;
        ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), c.hole),
                  static_cast<ssize_t>(bytes.size()));
        ::close(fd);
        if (made) {
            GameHistory bounded([] { return christmasMorning; }, {.maxGames = 2});
            EXPECT_FALSE(bounded.append(where.string(), game(RangeMode::UpTo100, 8))) << c.name;
            EXPECT_EQ(gamesIn(TempFolder::read(where / GameHistory::FileName)), 1) << c.name;
            if (c.hole == 0) {
                EXPECT_EQ(TempFolder::read(where / GameHistory::OlderFileName), bytes + "\n")
                    << c.name;
            } else {
                EXPECT_EQ(fs::file_size(where / GameHistory::OlderFileName),
                          static_cast<std::uintmax_t>(c.hole) + bytes.size())
                    << c.name;
            }
        }
        fs::remove_all(where);
    }
}

// A game ending while the parent's view reads (even a file longer than it reads whole) is kept at
// once: the view holds its lock only to learn the file's size.
TEST_F(HistoryTest, AGameEndingWhileTheViewReadsIsKept) {
    const struct {
        const char* name;
        off_t hole;
    } cases[] = {{"a short history", 0}, {"an oversized history", 20 << 20}};
    for (const auto& c : cases) {
        TempFolder place;
        const std::string where = place.path().string();
        {
            const int fd =
                ::open((place / GameHistory::FileName).c_str(), O_CREAT | O_WRONLY, 0600);
            ASSERT_GE(fd, 0);
            const std::string bytes = historyOf(3);
            ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), c.hole),
                      static_cast<ssize_t>(bytes.size()));
            ::close(fd);
        }
        int pauses = 0;
        GameHistory game1([] { return christmasMorning; }, {.lockPause = [&pauses] { ++pauses; }});
        std::error_code appended = std::make_error_code(std::errc::interrupted);
        const HistoryRead read = readHistory(where, [&] {
            if (appended == std::errc::interrupted) {
                appended = game1.append(where, game(RangeMode::ThreeDigits, 7));
            }
        });
        EXPECT_FALSE(appended) << c.name << ": " << appended.message();
        EXPECT_EQ(pauses, 0) << c.name << ": the game waited for the view";
        EXPECT_EQ(read.entries.size(), 3u) << c.name;
        const HistoryRead after = readHistory(where);
        ASSERT_FALSE(after.entries.empty()) << c.name;
        EXPECT_EQ(after.entries.back().game.score, 70) << c.name;
        EXPECT_EQ(historyHealth(where).lastLoss, 0) << c.name;
    }
}

// Games are lost on a disk nearly full; the parent's view is told so before they are.
TEST_F(HistoryTest, ANearlyFullDiskIsReported) {
    const struct {
        const char* name;
        std::optional<unsigned long long> free;
        bool full;
    } cases[] = {
        {"nothing free", 0, true},
        {"a byte short of 64 KiB", 64 * 1024 - 1, true},
        {"64 KiB", 64 * 1024, false},
        {"plenty", 1ULL << 34, false},
        {"cannot be told", std::nullopt, false},
    };
    for (const auto& c : cases) {
        const HistoryHealth health =
            historyHealth(folderText(), [&c](const std::string&) { return c.free; });
        EXPECT_EQ(health.cannotWrite == std::errc::no_space_on_device, c.full) << c.name;
        if (!c.full) {
            EXPECT_FALSE(health.cannotWrite) << c.name;
        }
    }
}
