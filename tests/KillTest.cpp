#include "fakes/RecordBytes.h"
#include "fakes/TempFolder.h"
#include "records/BestRecord.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

// A new best survives a SIGKILL that comes right after the game that set it: nothing of it waits
// in the process to be written.
TEST(Kill, RightAfterANewBestKeepsIt) {
    TempFolder folder;
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string folderText = folder.path().string();
    char* args[] = {const_cast<char*>(KILL_HELPER), const_cast<char*>(folderText.c_str()), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, KILL_HELPER, &actions, nullptr, args, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);

    FILE* said = fdopen(out[0], "r");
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
}
