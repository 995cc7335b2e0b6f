/*
 * Checks how the best time and its date are kept in a small file, by comparing both the loaded
 * values and the raw bytes left on disk. Most tests follow one path: put bytes or some other
 * object at the record's path in a temporary folder, load, perhaps write or erase, then read the
 * file back. The later tests add a second user of the same file, either another BestRecord in the
 * process or a bare descriptor holding the lock. Loading has to come first, since writes act on
 * the record that was loaded, and a load that was refused must leave later writes without effect.
 */
#include "records/BestRecord.h"
#include "fakes/RecordBytes.h"
#include "fakes/TempFolder.h"

#include "records/ResultPosting.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

using recordbytes::record;

class Records : public ::testing::Test {
protected:
    fs::path file() const { return folder / BestRecord::FileName; }

    // Members are destroyed in reverse order, so `best` goes before the folder that holds its
    // file.
    TempFolder folder;
    BestRecord best;
};

} // namespace

TEST(RecordPath, AppendsASeparatorOnlyWhenMissing) {
    EXPECT_EQ(BestRecord::recordPath("/opt/game"), "/opt/game/73582.rnk");
    EXPECT_EQ(BestRecord::recordPath("/opt/game/"), "/opt/game/73582.rnk");
    EXPECT_EQ(BestRecord::recordPath("/"), "/73582.rnk");
}

// A whole record is twelve bytes, ten of date and two of seconds, so the eleven-byte row falls one
// short and counts as no record. Zero seconds also gives 3600 but keeps its date, while 180 shows
// the dashes whatever date is stored. A negative time is taken as it stands.
TEST_F(Records, LoadsEveryKindOfFile) {
    const std::string tail = "tail-bytes";
    const struct {
        const char* name;
        bool exists;
        std::string bytes;
        int best;
        std::string date;
    } cases[] = {
        {"no file", false, "", 3600, ""},
        {"empty", true, "", 3600, ""},
        {"one byte", true, "x", 3600, ""},
        {"eleven bytes", true, "2026/01/02\x2D", 3600, ""},
        {"a record", true, record("2026/01/02", 45), 45, "2026/01/02"},
        {"trailing spaces kept", true, record("1/2/26    ", 754), 754, "1/2/26    "},
        {"longer than a record", true, record("2026/03/04", 65) + tail, 65, "2026/03/04"},
        {"seconds zero", true, record("2026/01/02", 0), 3600, "2026/01/02"},
        {"erased", true, recordbytes::erased, 180, " - - - -  "},
        {"180 from a game", true, record("2026/01/02", 180), 180, " - - - -  "},
        {"negative", true, record("2026/01/02", -5), -5, "2026/01/02"},
        {"largest", true, record("2026/01/02", 32767), 32767, "2026/01/02"},
        {"read in the Japanese code page", true, record("\x82\xB7\x82\xA4\xFF\x80    ", 99), 99,
         "\xE3\x81\x99\xE3\x81\x86\xE3\x80\x93\xE3\x80\x93    "},
    };
    for (const auto& c : cases) {
        TempFolder here;
        const fs::path path = here / BestRecord::FileName;
        if (c.exists) {
            TempFolder::write(path, c.bytes);
        }
        BestRecord loaded;
        // The load returns an error code, which is false on success.
        ASSERT_FALSE(loaded.loadBestRecord(here.path().string())) << c.name;
        EXPECT_EQ(loaded.bestSeconds(), c.best) << c.name;
        EXPECT_EQ(loaded.dateText(), c.date) << c.name;
        loaded.closeRecordFile();
        // For the row without a file the expected bytes are empty, so this asks that loading has
        // created the file and left it empty.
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
    // Puts a directory at the very path the first row will try to open as its record.
    fs::create_directory(file());
    for (const auto& c : cases) {
        BestRecord failing;
        EXPECT_TRUE(failing.loadBestRecord(c.folder.string())) << c.name;
        EXPECT_EQ(failing.bestSeconds(), BestRecord::NoRecordSeconds) << c.name;
        EXPECT_EQ(failing.dateText(), "") << c.name;
    }
    EXPECT_TRUE(fs::is_directory(file()));
    EXPECT_FALSE(fs::exists(folder / "missing"));
    // The one entry is the directory made above, so neither failed load left anything beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

// The file is read back while `best` still has it open, so each write must reach it without a
// close. The date is fitted to ten bytes: "12/22/26" gains two spaces, the long date is cut to
// "Tuesday, 2", and in the last one each kanji becomes a single "?", with the final one falling
// past the tenth byte.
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

TEST_F(Records, EraseWritesTheErasedRecordAndTakesIt) {
    TempFolder::write(file(), record("2026/03/04", 65));
    ASSERT_FALSE(best.loadBestRecord(folder.path().string()));
    best.eraseBestRecord();
    EXPECT_EQ(TempFolder::read(file()), recordbytes::erased);
    EXPECT_EQ(best.bestSeconds(), 180);
    // In memory the erased date has nine characters; loaded back from the file it has ten, with
    // one more space at the end. Both forms are expected.
    EXPECT_EQ(best.dateText(), " - - - - ");
    best.closeRecordFile();

    BestRecord again;
    ASSERT_FALSE(again.loadBestRecord(folder.path().string()));
    EXPECT_EQ(again.bestSeconds(), 180);
    EXPECT_EQ(again.dateText(), " - - - -  ");
}

// Three bytes are less than a record, so nothing of them is kept: the write starts at the
// beginning and leaves exactly one record.
TEST_F(Records, ShortFileIsWrittenWholeOnTheFirstWrite) {
    TempFolder::write(file(), "abc");
    ASSERT_FALSE(best.loadBestRecord(folder.path().string()));
    best.writeBestRecord("2026/12/22", 50);
    EXPECT_EQ(TempFolder::read(file()), record("2026/12/22", 50));
}

namespace {

// Every file in `folder`, by name, with its kind and, for a regular file, its bytes.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // Looks at the entry itself and not at what a link points to, so a dangling link is still
        // listed as a link.
        const auto status = fs::symlink_status(entry.path());
        std::string what;
        if (fs::is_symlink(status)) {
            what = "link to " + fs::read_symlink(entry.path()).string();
        } else if (fs::is_regular_file(status)) {
            // Only regular files are read; opening a FIFO here would wait for a writer.
            what = "file " + TempFolder::read(entry.path());
        } else if (fs::is_directory(status)) {
            // The count of entries would show a file created inside a directory that a link leads
            // to.
            what =
                "directory of " + std::to_string(std::distance(fs::directory_iterator(entry.path()),
                                                               fs::directory_iterator()));
        } else {
            what = "other";
        }
        files[entry.path().filename().string()] = what;
    }
    return files;
}

} // namespace

TEST(HostileRecordFile, IsRefusedWithItsReasonAndNothingIsTouched) {
    // Has the form of a whole record, so if the link were followed its seconds would load as a
    // best time and the check for NoRecordSeconds would fail.
    const std::string victim = recordbytes::record("root:x:0:0", 0x3A72);
    const struct {
        const char* name;
        std::function<void(const fs::path& file, const fs::path& folder)> make;
        std::string reason;
    } cases[] = {
        {"a link to a file",
         [&](const fs::path& file, const fs::path& folder) {
             TempFolder::write(folder / "passwd", victim);
             fs::create_symlink(folder / "passwd", file);
         },
         "a symbolic link stands in place of the file"},
        {"a dangling link",
         [](const fs::path& file, const fs::path& folder) {
             // The target is never made, so a load that created a file through the link would add
             // a new name to the snapshot.
             fs::create_symlink(folder / "created-by-start", file);
         },
         "a symbolic link stands in place of the file"},
        {"a link to a directory",
         [](const fs::path& file, const fs::path& folder) {
             fs::create_directory(folder / "dir");
             fs::create_directory_symlink(folder / "dir", file);
         },
         "a symbolic link stands in place of the file"},
        {"a FIFO",
         [](const fs::path& file, const fs::path&) { ASSERT_EQ(mkfifo(file.c_str(), 0666), 0); },
         "not a regular file"},
        {"a character device",
         [](const fs::path& file, const fs::path&) {
             // Making a device takes root; elsewhere nothing is made and the row is left out.
             static_cast<void>(mknod(file.c_str(), S_IFCHR | 0666, makedev(1, 3)));
         },
         "not a regular file"},
        {"a directory", [](const fs::path& file, const fs::path&) { fs::create_directory(file); },
         std::make_error_code(std::errc::is_a_directory).message()},
    };
    for (const auto& c : cases) {
        TempFolder here;
        const fs::path file = here / BestRecord::FileName;
        c.make(file, here.path());
        // A plain exists() would follow the dangling link, find nothing and skip that row. Asked
        // this way, only a row whose object could not be made is left out.
        if (!fs::exists(fs::symlink_status(file))) {
            continue;
        }
        const auto before = snapshot(here.path());
        BestRecord refused;
        const std::error_code error = refused.loadBestRecord(here.path().string());
        EXPECT_EQ(error.message(), c.reason) << c.name;
        EXPECT_EQ(refused.bestSeconds(), BestRecord::NoRecordSeconds) << c.name << ": nothing read";
        // Even after a refused load, writing and erasing must neither go through the object at the
        // path nor replace it; the snapshot below covers both calls.
        refused.writeBestRecord("2026/12/22", 30);
        refused.eraseBestRecord();
        EXPECT_EQ(snapshot(here.path()), before) << c.name << ": nothing read, written or created";
    }
}

TEST(RecordShared, TwoCopiesKeepTheFasterBestWhicheverFinishesLast) {
    const struct {
        const char* name;
        float first;
        float second;
        int stored;
        const char* storedDate;
        bool secondSetsTheBest;
    } cases[] = {
        {"the slower finishes last", 40.2f, 50.0f, 40, "2026/12/21", false},
        {"the faster finishes last", 50.0f, 40.2f, 40, "2026/12/22", true},
        {"an equal time finishes last", 45.0f, 45.0f, 45, "2026/12/21", false},
    };
    for (const auto& c : cases) {
        TempFolder here;
        BestRecord firstBest, secondBest;
        // Each copy has its own fixed date, so the date in the file tells which of them wrote the
        // record.
        ResultPosting firstCopy(firstBest, [] { return std::string("2026/12/21"); });
        ResultPosting secondCopy(secondBest, [] { return std::string("2026/12/22"); });
        // Both copies load before either posts, so the second still remembers no record when its
        // turn comes. In the first row 40.2 is stored as 40; the second copy's 50 must then lose
        // to the file and not to its own memory, and the copy takes over the 40 with the first
        // one's date. An equal time does not replace the stored one.
        ASSERT_FALSE(firstBest.loadBestRecord(here.path().string()));
        ASSERT_FALSE(secondBest.loadBestRecord(here.path().string()));

        firstCopy.postPerfectTime(c.first);
        secondCopy.postPerfectTime(c.second);
        const std::string bytes = TempFolder::read(here / BestRecord::FileName);
        EXPECT_EQ(bytes, record(c.storedDate, c.stored)) << c.name;
        EXPECT_EQ(secondBest.bestSeconds(), c.stored) << c.name;
        EXPECT_EQ(secondBest.dateText(), c.storedDate) << c.name << ": the stored date counts";
        EXPECT_EQ(secondCopy.newBest(), c.secondSetsTheBest) << c.name;
    }
}

// Another copy holds the lock while it writes a better best. The new best waits for the lock,
// reads the record again and keeps the other's; read without the lock, it would have taken the
// old record for the one to beat.
TEST_F(Records, NewBestReadsTheRecordAgainUnderTheLock) {
    TempFolder::write(file(), record("2026/03/04", 65));
    ASSERT_FALSE(best.loadBestRecord(folder.path().string()));
    // A flock belongs to the open file description, so this separate open conflicts with the lock
    // `best` takes, even within one process.
    const int other = ::open(file().c_str(), O_RDWR);
    ASSERT_EQ(flock(other, LOCK_EX), 0);
    // Starts as true so that the check for false passes only if the call really returned false.
    bool written = true;
    // Runs on its own thread because the call has to wait while this thread holds the lock. The 50
    // beats the 65 loaded earlier but not the 40 written below.
    std::thread game([this, &written] { written = best.writeNewBest("2026/12/22", 50, 50.2f); });
    // Well within the time the game keeps trying the lock.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const std::string better = record("2026/12/21", 40);
    // The whole record goes in before the lock is released, so whoever takes the lock next reads
    // all of it.
    ASSERT_EQ(::pwrite(other, better.data(), better.size(), 0), 12);
    flock(other, LOCK_UN);
    // After the join, `written` and `best` can be read without a race.
    game.join();
    ::close(other);
    EXPECT_FALSE(written);
    EXPECT_EQ(TempFolder::read(file()), better);
    EXPECT_EQ(best.bestSeconds(), 40);
}

// Two copies on a first run: both find no file, and one of them creates it between the other's
// open and its creation. Both open the one file.
TEST(RecordShared, TwoCopiesOnAFirstRunBothOpenTheFile) {
    // The moment between one copy's open and its creation is short, so many rounds, each in a new
    // folder, are needed to hit it.
    for (int round = 0; round < 300; ++round) {
        TempFolder here;
        BestRecord first, second;
        std::atomic<int> ready{0};
        std::error_code firstError, secondError;
        const auto load = [&ready, &here](BestRecord& record, std::error_code& error) {
            ready.fetch_add(1);
            // Both threads spin until the other has arrived, so that the two loads start as close
            // together as possible.
            while (ready.load() < 2) {
            }
            error = record.loadBestRecord(here.path().string());
        };
        std::thread a(load, std::ref(first), std::ref(firstError));
        std::thread b(load, std::ref(second), std::ref(secondError));
        a.join();
        b.join();
        ASSERT_FALSE(firstError) << "round " << round << ": " << firstError.message();
        ASSERT_FALSE(secondError) << "round " << round << ": " << secondError.message();
    }
}

TEST_F(Records, NewBestIsWrittenEvenWhileAnotherCopyHoldsTheLock) {
    ASSERT_FALSE(best.loadBestRecord(folder.path().string()));
    // Opens without creating, so it relies on the load above having made the file.
    const int other = ::open(file().c_str(), O_RDWR);
    ASSERT_EQ(flock(other, LOCK_EX), 0);
    // The lock is held until after this call and on the same thread, so waiting for it without a
    // limit would hang the test. The call has to give up on the lock and still write, with 44.6
    // stored as 45.
    EXPECT_TRUE(best.writeNewBest("2026/12/22", 45, 44.6f));
    ::close(other);
    EXPECT_EQ(TempFolder::read(file()), record("2026/12/22", 45));
}

TEST_F(Records, FileDeletedWhileRunningIsMadeAgainOnTheNextWrite) {
    TempFolder::write(file(), record("2026/03/04", 65));
    ASSERT_FALSE(best.loadBestRecord(folder.path().string()));
    // A descriptor opened earlier still refers to the removed file, and a write through it would
    // succeed yet leave nothing in the folder. The writer therefore has to notice that the path is
    // gone.
    fs::remove(file());
    EXPECT_TRUE(best.writeNewBest("2026/12/22", 45, 44.6f));
    EXPECT_EQ(TempFolder::read(file()), record("2026/12/22", 45));
    // Erasing takes the same path as a new best: the file is made again, this time with the erased
    // record.
    fs::remove(file());
    best.eraseBestRecord();
    EXPECT_EQ(TempFolder::read(file()), recordbytes::erased);
    // A link put where the deleted file was is not followed.
    fs::remove(file());
    TempFolder::write(folder / "other", "untouched");
    // Only the link's target is checked afterwards; what becomes of the link itself is left open.
    fs::create_symlink(folder / "other", file());
    best.writeBestRecord("2026/12/23", 40);
    EXPECT_EQ(TempFolder::read(folder / "other"), "untouched");
}
