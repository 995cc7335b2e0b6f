#pragma once

#include "quiz/GameSummary.h"
#include "records/HistoryLine.h"
#include "records/RecordFile.h"

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <sys/types.h>

// The history of finished games beside the record file: the game appends one whole line per game,
// the parent's view reads it. Appending follows the record file's rules (a regular file of its
// own, never through a link, under the lock copies of the game share), in one write, so a kill at
// any moment leaves whole lines. A file reaching `MaxGames` games moves whole to one older file.
// An append costs the same whatever the file holds: it reads no more than the file's end.
class GameHistory {
public:
    static constexpr const char* FileName = "sujikko-history.tsv";
    static constexpr const char* OlderFileName = "sujikko-history-older.tsv";
    // Left, empty, when a game could not be kept; its time is that of the last loss.
    static constexpr const char* LossFileName = "sujikko-history-lost";
    static constexpr int MaxGames = 10000;

    // What writes to the file: pwrite (when empty), or a stand-in that fails as a full disk does.
    using WriteCall = std::function<ssize_t(int fd, const void* bytes, std::size_t size, off_t at)>;
    // Where an append may be watched: the file opened, before its lock; a full file just moved
    // to the older one, before the new one is made; the line about to be written, under the lock.
    enum class Step { Opened, Moved, Writing };
    // What an append calls besides the file system, for a test to stand in for.
    struct Seams {
        WriteCall write{};
        int maxGames = MaxGames;
        RecordFile::Pause lockPause{};
        std::function<void(Step)> step{};
    };

    explicit GameHistory(std::function<std::time_t()> now = [] { return std::time(nullptr); });
    GameHistory(std::function<std::time_t()> now, Seams seams);

    // The folder a file lies in.
    static std::string folderOf(const std::string& path);

    // Appends `game`, ended now, to the history in `folder`. On a failure the line is lost, the
    // loss is marked for the parent's view, and the error is returned; the game goes on.
    std::error_code append(const std::string& folder, const GameSummary& game);

private:
    std::error_code appendLine(const std::string& folder, const std::string& line);
    std::error_code openLocked(RecordFile& file, const std::string& path);
    void step(Step at) const;

    std::function<std::time_t()> now_;
    Seams seams_;
};

// The history as read: the games in the order they were kept, the older file's first, and what
// was not a line of the game's.
struct HistoryRead {
    std::vector<HistoryEntry> entries;
    // Torn, garbled or hostile lines, passed over.
    int skipped = 0;
    // Why a file that is there could not be read.
    std::error_code error;
};

// Reads the history in `folder` (both files), never changing them, and never keeping a game that
// ends meanwhile waiting: `whileReading`, if given, is called as each file's bytes are read.
// A history not yet made is empty and no error.
HistoryRead readHistory(const std::string& folder, const std::function<void()>& whileReading = {});

// What keeps the game from adding to the history in `folder`, as far as can be seen from outside:
// when a game was last lost, why a game would be lost now, and why a full history could not move
// to the older file (its games then stay in the one file, which grows past its bound).
struct HistoryHealth {
    std::time_t lastLoss = 0;
    std::error_code cannotWrite;
    std::error_code cannotKeepOlder{};
    // What truly cannot be written: the history file itself, or the folder (for a full disk, the
    // folder on it).
    std::string blocked;
    bool fileBlocked = false;
};
// The bytes free to the player where `folder` lies; nothing when that cannot be told.
using FreeSpaceCall = std::function<std::optional<unsigned long long>(const std::string& folder)>;
HistoryHealth historyHealth(const std::string& folder, const FreeSpaceCall& freeSpace = {});
