#include "records/BestRecord.h"
#include "fakes/FakeRecordView.h"
#include "fakes/RecordBytes.h"
#include "fakes/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

using recordbytes::record;

class Records : public ::testing::Test {
protected:
    fs::path file() const { return folder / BestRecord::FileName; }

    TempFolder folder;
    FakeRecordView view;
    BestRecord best{view};
};

} // namespace

TEST(RecordPath, AppendsASeparatorOnlyWhenMissing) {
    EXPECT_EQ(BestRecord::recordPath("/opt/game"), "/opt/game/73582.rnk");
    EXPECT_EQ(BestRecord::recordPath("/opt/game/"), "/opt/game/73582.rnk");
    EXPECT_EQ(BestRecord::recordPath("/"), "/73582.rnk");
}

TEST_F(Records, LoadsEveryKindOfFile) {
    const std::string tail = "tail-bytes";
    const struct {
        const char* name;
        bool exists;
        std::string bytes;
        int best;
        std::string jikan;
        std::string namae;
    } cases[] = {
        {"no file", false, "", 3600, "0:00", ""},
        {"empty", true, "", 3600, "0:00", ""},
        {"one byte", true, "x", 3600, "0:00", ""},
        {"eleven bytes", true, "2026/01/02\x2D", 3600, "0:00", ""},
        {"a record", true, record("2026/01/02", 45), 45, "0:45", "2026/01/02"},
        {"trailing spaces kept", true, record("1/2/26    ", 754), 754, "2:34", "1/2/26    "},
        {"longer than a record", true, record("2026/03/04", 65) + tail, 65, "1:05", "2026/03/04"},
        {"seconds zero", true, record("2026/01/02", 0), 3600, "0:00", "2026/01/02"},
        {"erased", true, recordbytes::erased, 180, "3:00", " - - - -  "},
        {"180 from a game", true, record("2026/01/02", 180), 180, "3:00", " - - - -  "},
        {"negative", true, record("2026/01/02", -5), -5, "9:55", "2026/01/02"},
        {"largest", true, record("2026/01/02", 32767), 32767, "6:07", "2026/01/02"},
        {"high bytes", true, record("\x82\xB7\x82\xA4\xFF\x80    ", 99), 99, "1:39",
         "\x82\xB7\x82\xA4\xFF\x80    "},
    };
    for (const auto& c : cases) {
        TempFolder here;
        const fs::path path = here / BestRecord::FileName;
        if (c.exists) {
            TempFolder::write(path, c.bytes);
        }
        FakeRecordView shown;
        BestRecord loaded(shown);
        ASSERT_FALSE(loaded.loadBestRecord(here.path().string())) << c.name;
        EXPECT_EQ(loaded.bestSeconds(), c.best) << c.name;
        EXPECT_EQ(shown.jikan, c.jikan) << c.name;
        EXPECT_EQ(shown.namae, c.namae) << c.name;
        EXPECT_TRUE(shown.namaeFromFile) << c.name;
        loaded.closeRecordFile();
        ASSERT_TRUE(fs::exists(path)) << c.name;
        EXPECT_EQ(TempFolder::read(path), c.bytes) << c.name << ": loading changes nothing";
    }
}

TEST_F(Records, FailsToOpenWithoutCreatingAnything) {
    const struct {
        const char* name;
        fs::path folder;
    } cases[] = {
        {"a directory in place of the file", folder.path()},
        {"a folder that does not exist", folder / "missing"},
    };
    fs::create_directory(file());
    for (const auto& c : cases) {
        FakeRecordView shown;
        BestRecord failing(shown);
        EXPECT_TRUE(failing.loadBestRecord(c.folder.string())) << c.name;
        EXPECT_EQ(shown.calls, 0) << c.name;
    }
    EXPECT_TRUE(fs::is_directory(file()));
    EXPECT_FALSE(fs::exists(folder / "missing"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

TEST_F(Records, WriteIsVisibleAtOnceAndKeepsWhatFollows) {
    TempFolder::write(file(), record("2026/03/04", 65) + "rest");
    ASSERT_FALSE(best.loadBestRecord(folder.path().string()));
    best.writeBestRecord("2026/12/22", 44);
    EXPECT_EQ(TempFolder::read(file()), record("2026/12/22", 44) + "rest");
    best.writeBestRecord("12/22/26", 300);
    EXPECT_EQ(TempFolder::read(file()), record("12/22/26  ", 300) + "rest");
    best.writeBestRecord("Tuesday, 22 December 2026", 7);
    EXPECT_EQ(TempFolder::read(file()), record("Tuesday, 2", 7) + "rest");
    best.writeBestRecord("2026年12月22日", 8);
    EXPECT_EQ(TempFolder::read(file()), record("2026?12?22", 8) + "rest");
}

TEST_F(Records, EraseWritesTheErasedRecordAndShowsIt) {
    TempFolder::write(file(), record("2026/03/04", 65));
    ASSERT_FALSE(best.loadBestRecord(folder.path().string()));
    best.eraseBestRecord();
    EXPECT_EQ(TempFolder::read(file()), recordbytes::erased);
    EXPECT_EQ(best.bestSeconds(), 180);
    EXPECT_EQ(view.jikan, "3:00");
    EXPECT_EQ(view.namae, " - - - - ");
    best.closeRecordFile();

    FakeRecordView next;
    BestRecord again(next);
    ASSERT_FALSE(again.loadBestRecord(folder.path().string()));
    EXPECT_EQ(next.jikan, "3:00");
    EXPECT_EQ(next.namae, " - - - -  ");
}

TEST_F(Records, ShortFileIsWrittenWholeOnTheFirstWrite) {
    TempFolder::write(file(), "abc");
    ASSERT_FALSE(best.loadBestRecord(folder.path().string()));
    best.writeBestRecord("2026/12/22", 50);
    EXPECT_EQ(TempFolder::read(file()), record("2026/12/22", 50));
}
