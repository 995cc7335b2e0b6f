#include "records/DataFolders.h"
#include "fakes/RecordBytes.h"
#include "fakes/TempFolder.h"
#include "records/RecordFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// Where an installed copy keeps its record: the base-directory rules, with the user database
// standing in for a missing or unusable HOME.
TEST(DataFolders, DataHomeFollowsTheBaseDirectoryRules) {
    const struct {
        const char* name;
        // A name left out of the map is unset, which is a different case from one set to empty
        // text.
        std::map<std::string, std::string> environment;
        std::string database;
        // HOME ends in a slash in one case, and the result must still hold a single slash before
        // .local.
        std::string folder;
    } cases[] = {
        {"an absolute XDG_DATA_HOME",
         {{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/kid"}},
         "/home/db",
         "/x/data"},
        {"a relative XDG_DATA_HOME is ignored",
         {{"XDG_DATA_HOME", "rel/data"}, {"HOME", "/home/kid"}},
         "/home/db",
         "/home/kid/.local/share"},
        {"an empty XDG_DATA_HOME is ignored",
         {{"XDG_DATA_HOME", ""}, {"HOME", "/home/kid/"}},
         "/home/db",
         "/home/kid/.local/share"},
        {"no HOME: the user database", {}, "/home/db", "/home/db/.local/share"},
        {"a relative HOME: the user database",
         {{"HOME", "kid"}},
         "/home/db",
         "/home/db/.local/share"},
        {"no home folder anywhere", {{"XDG_DATA_HOME", "rel"}}, "", ""},
    };
    for (const auto& c : cases) {
        const std::string folder = dataHome(
            [&c](const char* name) -> const char* {
                const auto found = c.environment.find(name);
                // The pointer stays good through the call because it points into the case's own
                // map, which c only refers to.
                return found == c.environment.end() ? nullptr : found->second.c_str();
            },
            [&c] { return c.database; });
        EXPECT_EQ(folder, c.folder) << c.name;
    }
}

TEST(DataFolders, TheUserDatabaseKnowsWhoRunsTheTests) {
    const std::string home = userDatabaseHome();
    // Stops the test here on an empty result, since front() on an empty string is undefined.
    ASSERT_FALSE(home.empty());
    EXPECT_EQ(home.front(), '/');
}

// The record's folder is the system's own bytes: a folder named in Shift_JIS, as an archive made
// on a Japanese system unpacks without name conversion, keeps the record of a portable copy
// beside it, and an installed copy makes exactly its own folder under a data home of any bytes.
TEST(DataFolders, RecordFolderKeepsTheSystemsBytes) {
    TempFolder root;
    // 0x82 cannot begin a UTF-8 character, so a detour through UTF-8 could not keep this name.
    const std::string shiftJis = "\x82\xB7\x82\xA4\x82\xB6\x82\xC1\x82\xB1";
    const std::string portable = (root / shiftJis).string();
    const std::string installed = (root / (shiftJis + "-prefix") / "bin").string();
    const std::string dataHomeBytes = (root / "data\xFF\xFE").string();
    std::filesystem::create_directories(portable);
    // The path runs through bin, so this one call makes bin as well as the data folder; the
    // portable folder gets no such data folder.
    std::filesystem::create_directories(std::filesystem::path(installed) /
                                        SUJIKKO_DATA_FROM_BINARY / "oto");
    std::filesystem::create_directories(dataHomeBytes);
    const struct {
        const char* name;
        std::string program;
        std::string home;
        std::error_code error;
        std::string folder;
    } cases[] = {
        {"a portable copy in a Shift_JIS folder", portable, dataHomeBytes, {}, portable},
        {"an installed copy, a data home not in UTF-8",
         installed,
         dataHomeBytes,
         {},
         dataHomeBytes + "/sujikko"},
        {"no program folder: never the working directory", "", dataHomeBytes,
         RecordError::NoProgramFolder, ""},
        {"an installed copy without a home folder", installed, "", RecordError::NoHomeFolder, ""},
    };
    for (const auto& c : cases) {
        // A leftover value shows whether a refused call clears the output, as both error cases
        // expect an empty folder.
        std::string folder = "stale";
        EXPECT_EQ(recordFolder(c.program, c.home, folder), c.error) << c.name;
        EXPECT_EQ(folder, c.folder) << c.name;
        if (!c.folder.empty()) {
            EXPECT_TRUE(std::filesystem::is_directory(folder)) << c.name;
        }
    }
    EXPECT_EQ(installedDataFolder(portable), "");
    std::vector<std::string> made;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root.path())) {
        made.push_back(entry.path().lexically_relative(root.path()).string());
    }
    // Directory iteration has no set order, so both lists are sorted before they are compared.
    std::sort(made.begin(), made.end());
    const std::string prefix = shiftJis + "-prefix";
    // Seven of these eight come from the set-up above; only sujikko under the data home is made by
    // recordFolder.
    std::vector<std::string> expected{shiftJis,
                                      prefix,
                                      prefix + "/bin",
                                      prefix + "/share",
                                      prefix + "/share/sujikko",
                                      prefix + "/share/sujikko/oto",
                                      "data\xFF\xFE",
                                      "data\xFF\xFE/sujikko"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(made, expected) << "nothing stray, nothing renamed";
}

// A copy put in ~/.local/bin finds, where an installed data folder would be, the player's data
// folder that an installed copy (the system's, in /usr/bin) made for its record and history. That
// folder holds no oto/, so the copy is still one in a folder of its own and keeps its record
// beside itself; only a copy installed into ~/.local, with its cues there, is an installed one.
TEST(DataFolders, ACopyInLocalBinBesideThePlayersDataIsNotAnInstalledOne) {
    TempFolder home;
    const std::filesystem::path bin = home / ".local/bin";
    const std::string dataHomeText = (home / ".local/share").string();
    const std::filesystem::path players = home / ".local/share/sujikko";
    ASSERT_EQ((bin / SUJIKKO_DATA_FROM_BINARY).lexically_normal(), players)
        << "an installed copy's data folder lies elsewhere in this build";
    std::filesystem::create_directories(bin);
    const std::filesystem::path system = home / "usr/bin";
    std::filesystem::create_directories(system / SUJIKKO_DATA_FROM_BINARY / "oto");
    std::string folder;
    ASSERT_FALSE(recordFolder(system.string(), dataHomeText, folder));
    ASSERT_EQ(folder, players.string()) << "the system's copy keeps the player's data there";
    TempFolder::write(players / "73582.rnk", recordbytes::record("2026/11/03", 95));

    const struct {
        const char* name;
        bool cues;
        std::string folder;
        std::string installed;
    } cases[] = {
        {"beside the player's data, no oto/", false, bin.string(), ""},
        {"installed into ~/.local, its cues in oto/", true, players.string(), players.string()},
    };
    for (const auto& c : cases) {
        if (c.cues) {
            std::filesystem::create_directories(players / "oto");
        }
        EXPECT_EQ(installedDataFolder(bin.string()), c.installed) << c.name;
        EXPECT_FALSE(recordFolder(bin.string(), dataHomeText, folder)) << c.name;
        EXPECT_EQ(folder, c.folder) << c.name;
    }
}
