#pragma once

#include "quiz/GameSummary.h"
#include "records/HistoryLine.h"

#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <sys/types.h>

// The history of finished games beside the record file: the game appends one whole line per game,
// the parent's view reads it. Appending follows the record file's rules (a regular file of its
// own, never through a link, under the lock copies of the game share), in one write, so a kill at
// any moment leaves whole lines. A file reaching `MaxGames` games moves whole to one older file.
class GameHistory {
public:
    static constexpr const char* FileName = "sujikko-history.tsv";
    static constexpr const char* OlderFileName = "sujikko-history-older.tsv";
    // Left, empty, when a game could not be kept; its time is that of the last loss.
    static constexpr const char* LossFileName = "sujikko-history-lost";
    static constexpr int MaxGames = 10000;

    // What writes to the file: pwrite (when empty), or a stand-in that fails as a full disk does.
    using WriteCall = std::function<ssize_t(int fd, const void* bytes, std::size_t size, off_t at)>;

    explicit GameHistory(
        std::function<std::time_t()> now = [] { return std::time(nullptr); }, WriteCall write = {},
        int maxGames = MaxGames);

    // The folder a file lies in.
    static std::string folderOf(const std::string& path);
    static std::string pathIn(const std::string& folder, const char* name);

    // Appends `game`, ended now, to the history in `folder`. On a failure the line is lost, the
    // loss is marked for the parent's view, and the error is returned; the game goes on.
    std::error_code append(const std::string& folder, const GameSummary& game);

private:
    std::error_code appendLine(const std::string& folder, const std::string& line);

    std::function<std::time_t()> now_;
    WriteCall write_;
    int maxGames_;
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

// Reads the history in `folder` (both files), never changing them. A history not yet made is
// empty and no error.
HistoryRead readHistory(const std::string& folder);
// The games of one file's bytes.
void readHistoryBytes(std::string_view bytes, HistoryRead& read);

// What keeps the game from adding to the history in `folder`, as far as can be seen from outside:
// when a game was last lost, and why a game would be lost now.
struct HistoryHealth {
    std::time_t lastLoss = 0;
    std::error_code cannotWrite;
    // What truly cannot be written: the history file itself, or the folder (for a full disk, the
    // folder on it).
    std::string blocked;
    bool fileBlocked = false;
};
HistoryHealth historyHealth(const std::string& folder);
