#include "records/DataFolders.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

// Where an installed copy keeps its record: the base-directory rules, with the user database
// standing in for a missing or unusable HOME.
TEST(DataFolders, DataHomeFollowsTheBaseDirectoryRules) {
    const struct {
        const char* name;
        std::map<std::string, std::string> environment;
        std::string database;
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
                return found == c.environment.end() ? nullptr : found->second.c_str();
            },
            [&c] { return c.database; });
        EXPECT_EQ(folder, c.folder) << c.name;
    }
}

TEST(DataFolders, TheUserDatabaseKnowsWhoRunsTheTests) {
    const std::string home = userDatabaseHome();
    ASSERT_FALSE(home.empty());
    EXPECT_EQ(home.front(), '/');
}
