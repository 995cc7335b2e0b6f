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

#include <cstdio>
#include <ctime>
#include <string>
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
// away and goes on after them.
TEST(Kill, DuringAppendingLeavesOnlyWholeLines) {
    TempFolder folder;
    const std::string folderText = folder.path().string();
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    for (int round = 0; round < 20; ++round) {
        FILE* said = nullptr;
        const pid_t child = spawnHelper({folderText, "append"}, said);
        ASSERT_GT(child, 0);
        char line[64] = {};
        const bool started = std::fgets(line, sizeof line, said) != nullptr;
        const timespec pause{0, static_cast<long>(std::rand() % 20) * 1'000'000};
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
