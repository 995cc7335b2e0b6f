#include "fakes/HistoryGames.h"
#include "fakes/RecordBytes.h"
#include "fakes/TempFolder.h"
#include "records/BestRecord.h"
#include "records/GameHistory.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Starts the kill helper with `args` after its own name, its standard output on a pipe.
pid_t spawnHelper(const std::vector<std::string>& args, FILE*& said) {
    int out[2];
    if (pipe(out) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv{const_cast<char*>(KILL_HELPER)};
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    pid_t child = -1;
    if (posix_spawn(&child, KILL_HELPER, &actions, nullptr, argv.data(), environ) != 0) {
        child = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    said = fdopen(out[0], "r");
    return child;
}

// The seed of the pauses before the kills: SUJIKKO_KILL_SEED when it is set, to replay a run that
// failed, else a fresh one. False when the variable holds no seed.
bool killSeed(std::uint32_t& seed) {
    const char* given = std::getenv("SUJIKKO_KILL_SEED");
    if (given == nullptr || *given == '\0') {
        seed = std::random_device{}();
        return true;
    }
    const char* end = given + std::strlen(given);
    const auto [stop, error] = std::from_chars(given, end, seed);
    return error == std::errc() && stop == end;
}

} // namespace

// A new best survives a SIGKILL that comes right after the game that set it: nothing of it waits
// in the process to be written.
TEST(Kill, RightAfterANewBestKeepsIt) {
    TempFolder folder;
    const std::string folderText = folder.path().string();
    FILE* said = nullptr;
    const pid_t child = spawnHelper({folderText}, said);
    ASSERT_GT(child, 0);
    char line[64] = {};
    const bool reported = std::fgets(line, sizeof line, said) != nullptr;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    std::fclose(said);

    ASSERT_TRUE(reported) << "the helper ended before its game did";
    EXPECT_STREQ(line, "best 30\n");
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(TempFolder::read(folder / BestRecord::FileName),
              recordbytes::record("2026/12/22", 30));
    const HistoryRead history = readHistory(folderText);
    ASSERT_EQ(history.entries.size(), 1u) << "the game is not in the history";
    EXPECT_TRUE(history.entries[0].game.perfect);
    EXPECT_EQ(history.skipped, 0);
}

// Killed at any moment while it appends, a copy leaves whole lines behind, but for part of the
// line it was writing (a write crossing a page can be cut short); the next copy takes that part
// away and goes on after them. The moments come from a seed the test prints, and every failure
// names it, so that SUJIKKO_KILL_SEED replays the same moments.
TEST(Kill, DuringAppendingLeavesOnlyWholeLines) {
    std::uint32_t seed = 0;
    ASSERT_TRUE(killSeed(seed)) << "SUJIKKO_KILL_SEED is not a seed: "
                                << std::getenv("SUJIKKO_KILL_SEED");
    std::printf("kill moments from seed %u (SUJIKKO_KILL_SEED=%u replays them)\n", seed, seed);
    std::fflush(stdout);
    RecordProperty("seed", std::to_string(seed));
    SCOPED_TRACE("SUJIKKO_KILL_SEED=" + std::to_string(seed));
    std::mt19937 moments(seed);
    std::uniform_int_distribution<long> milliseconds(0, 19);
    TempFolder folder;
    const std::string folderText = folder.path().string();
    for (int round = 0; round < 20; ++round) {
        FILE* said = nullptr;
        const pid_t child = spawnHelper({folderText, "append"}, said);
        ASSERT_GT(child, 0);
        char line[64] = {};
        const bool started = std::fgets(line, sizeof line, said) != nullptr;
        const timespec pause{0, milliseconds(moments) * 1'000'000};
        nanosleep(&pause, nullptr);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        std::fclose(said);
        ASSERT_TRUE(started) << "the helper could not append";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
    ASSERT_FALSE(GameHistory().append(folderText, historygames::game(RangeMode::UpTo20, 10)));
    const HistoryRead history = readHistory(folderText);
    EXPECT_EQ(history.skipped, 0) << "a kill left a torn line";
    EXPECT_GE(history.entries.size(), 21u);
    const std::string bytes = TempFolder::read(folder / GameHistory::FileName);
    EXPECT_EQ(bytes.back(), '\n');
}
