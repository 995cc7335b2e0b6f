#include "records/GameHistory.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Beyond this a file is not one the game wrote (10 000 lines stay far below it): only its end is
// read.
constexpr off_t MaxReadBytes = 16 * 1024 * 1024;
// What an append reads of the file's end, whatever its size: a torn part of a line lies within
// it, and its whole lines (some two hundred) tell how long the file's lines are.
constexpr off_t TailBytes = 32 * 1024;
// A file whose end holds no line at all is not one of the game's lines: it is never moved over
// the older file, which may hold thousands of real games.
constexpr long long NotLines = -1;

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Marks for the parent's view that a game was lost. An empty file needs no free block, so this
// works on a full disk too; its time says when.
void markLoss(const std::string& folder) {
    RecordFile mark;
    if (!mark.open(joinPath(folder, GameHistory::LossFileName))) {
        ::futimens(mark.descriptor(), nullptr);
    }
}

// What follows the first line end of `bytes`; nothing when there is none.
std::string_view afterFirstLine(std::string_view bytes) {
    const std::size_t end = std::min(bytes.find('\n'), bytes.find('\r'));
    if (end == std::string_view::npos) {
        return {};
    }
    return bytes.substr(end + (bytes.substr(end, 2) == "\r\n" ? 2 : 1));
}

// Calls `take` with each line of `bytes` and returns what follows the last line end. A line ends
// with a newline, a carriage return, or the two in that order: the game ends its lines with a
// newline, a spreadsheet or an editor that saved the file may have ended them another way. Each
// kind of end is looked for again only once passed, so a file of either kind is read once.
template <typename Take> std::string_view eachLine(std::string_view bytes, Take&& take) {
    std::size_t newline = bytes.find('\n');
    std::size_t cr = bytes.find('\r');
    std::size_t at = 0;
    for (;;) {
        const std::size_t end = std::min(newline, cr);
        if (end == std::string_view::npos) {
            return bytes.substr(at);
        }
        take(bytes.substr(at, end - at));
        at = end + (bytes.substr(end, 2) == "\r\n" ? 2 : 1);
        if (newline < at) {
            newline = bytes.find('\n', at);
        }
        if (cr < at) {
            cr = bytes.find('\r', at);
        }
    }
}

// Whether `part`, what follows a file's last line end (`wholeFile` when the file has none), is
// what a copy killed in the middle of its write leaves (a write crossing a page can be cut
// short): the start of the header, which only the first write to a file holds, or the start of
// one of the game's lines, its time stamp as far as it goes and then only what a line holds. A
// note someone typed at the end, or a line kept before the numbers were, which ends in a field no
// cut leaves whole, is not the game's to take away; a line with the numbers ends in a number, and
// a cut one may still read as a number, so it is taken for torn.
bool tornWrite(std::string_view part, bool wholeFile) {
    if (part.size() > historyline::MaxLength) {
        return false;
    }
    if (wholeFile && historyline::header().starts_with(part)) {
        return true;
    }
    constexpr std::string_view stamp = "dddd-dd-ddTdd:dd:dd+dd:dd";
    for (std::size_t i = 0; i < part.size(); ++i) {
        const char c = part[i];
        const bool fits = i > stamp.size()    ? (c >= ' ' && c <= '~') || c == '\t'
                          : i == stamp.size() ? c == '\t'
                          : stamp[i] == 'd'   ? c >= '0' && c <= '9'
                          : stamp[i] == '+'   ? c == '+' || c == '-'
                                              : c == stamp[i];
        if (!fits) {
            return false;
        }
    }
    const std::optional<HistoryEntry> line = historyline::parse(part);
    return !line || std::any_of(line->game.questions.begin(), line->game.questions.end(),
                                [](const QuestionResult& q) { return q.numbers.has_value(); });
}

// The end of the file as an append finds it, once a torn part is taken away.
struct Ending {
    off_t size = 0;
    // The last line lacks its line end.
    bool unended = false;
    // The lines of games the file holds: counted where the file is short, else told from its
    // size and the length of its last lines; NotLines for a file that is not lines at all.
    long long games = 0;
};

// The file at `file` as an append finds it, once what a copy killed while it wrote left of its
// line is taken away. Under the lock, no copy is writing that part any more.
std::error_code settle(const RecordFile& file, Ending& ending) {
    struct stat st = {};
    if (::fstat(file.descriptor(), &st) != 0) {
        return lastError();
    }
    ending = {st.st_size, false, 0};
    const off_t from = std::max<off_t>(0, st.st_size - TailBytes);
    const std::string tail = file.read(from, st.st_size - from);
    std::string_view lines = tail;
    if (from > 0) {
        // The first line is cut where the read began.
        lines = afterFirstLine(lines);
    }
    const std::string header = historyline::header();
    long long count = 0;
    bool headed = false;
    const std::string_view rest = eachLine(lines, [&](std::string_view line) {
        headed = headed || (from == 0 && count == 0 && historyline::isHeader(line));
        ++count;
    });
    if (!rest.empty() && tornWrite(rest, from == 0 && rest.size() == lines.size())) {
        ending.size -= static_cast<off_t>(rest.size());
        if (::ftruncate(file.descriptor(), ending.size) != 0) {
            return lastError();
        }
    } else if (!rest.empty()) {
        ending.unended = true;
        ++count;
    }
    if (from == 0) {
        ending.games = count - (headed ? 1 : 0);
    } else if (count == 0 || (count == 1 && ending.unended)) {
        ending.games = NotLines;
    } else {
        const auto measured =
            static_cast<long long>(lines.size() - (ending.unended ? 0 : rest.size()));
        const auto body =
            static_cast<long long>(ending.size) - static_cast<long long>(header.size() + 1);
        // In floating point: a sparse file can be so large that the product would overflow.
        ending.games = static_cast<long long>(std::min<long double>(
            static_cast<long double>(body) * count / measured, std::numeric_limits<int>::max()));
    }
    return {};
}

} // namespace

GameHistory::GameHistory(std::function<std::time_t()> now) : GameHistory(std::move(now), {}) {}

GameHistory::GameHistory(std::function<std::time_t()> now, Seams seams)
    : now_(std::move(now)), seams_(std::move(seams)) {
    if (!seams_.write) {
        seams_.write = ::pwrite;
    }
}

std::string GameHistory::folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::error_code GameHistory::append(const std::string& folder, const GameSummary& game) {
    const HistoryEntry entry{historyline::localTimestamp(now_()), game};
    const std::error_code error = appendLine(folder, historyline::format(entry));
    if (error) {
        markLoss(folder);
    }
    return error;
}

void GameHistory::step(Step at) const {
    if (seams_.step) {
        seams_.step(at);
    }
}

std::error_code GameHistory::openLocked(RecordFile& file, const std::string& path) {
    // Another copy may move the file away to the older one between our open and our lock; the
    // file then at the path is opened again.
    for (int round = 0;; ++round) {
        if (const std::error_code error = file.open(path)) {
            return error;
        }
        step(Step::Opened);
        if (!file.lock(seams_.lockPause)) {
            return std::make_error_code(std::errc::resource_unavailable_try_again);
        }
        struct stat held = {};
        struct stat named = {};
        if (::fstat(file.descriptor(), &held) != 0) {
            return lastError();
        }
        if (::lstat(path.c_str(), &named) == 0 && sameFile(held, named)) {
            return {};
        }
        if (round == 4) {
            return std::make_error_code(std::errc::resource_unavailable_try_again);
        }
    }
}

std::error_code GameHistory::appendLine(const std::string& folder, const std::string& line) {
    const std::string path = joinPath(folder, FileName);
    RecordFile file;
    if (const std::error_code error = openLocked(file, path)) {
        return error;
    }
    Ending ending;
    if (const std::error_code error = settle(file, ending)) {
        return error;
    }
    // A full file that cannot be moved (a folder stands where the older file goes) keeps every
    // game all the same, past its bound; the parent's view tells why.
    // A note typed last without its line end gets one before the file moves, so the older file
    // ends in whole lines.
    if (ending.games >= seams_.maxGames && ending.unended &&
        seams_.write(file.descriptor(), "\n", 1, ending.size) == 1) {
        ++ending.size;
        ending.unended = false;
    }
    if (ending.games >= seams_.maxGames && !ending.unended &&
        ::rename(path.c_str(), joinPath(folder, OlderFileName).c_str()) == 0) {
        step(Step::Moved);
        // Still locked, the moved file keeps any copy waiting for it until it sees the move.
        if (const std::error_code error = openLocked(file, path)) {
            return error;
        }
        if (const std::error_code error = settle(file, ending)) {
            return error;
        }
    }
    std::string bytes;
    if (ending.size == 0) {
        bytes.append(historyline::header()).push_back('\n');
    } else if (ending.unended) {
        bytes.push_back('\n');
    }
    bytes.append(line).push_back('\n');
    step(Step::Writing);
    errno = 0;
    const ssize_t wrote = seams_.write(file.descriptor(), bytes.data(), bytes.size(), ending.size);
    if (wrote == static_cast<ssize_t>(bytes.size())) {
        return {};
    }
    const std::error_code error =
        wrote < 0 ? lastError() : std::make_error_code(std::errc::no_space_on_device);
    // What a full disk took only in part is taken back, so no torn line stays.
    if (wrote > 0) {
        static_cast<void>(::ftruncate(file.descriptor(), ending.size));
    }
    return error;
}

namespace {

// The games of one file's bytes.
void readHistoryBytes(std::string_view bytes, HistoryRead& read) {
    const std::string_view rest = eachLine(bytes, [&](std::string_view line) {
        if (historyline::isHeader(line)) {
            return;
        }
        if (auto entry = historyline::parse(line)) {
            read.entries.push_back(std::move(*entry));
        } else {
            ++read.skipped;
        }
    });
    // A last line without its line end was torn while it was written.
    if (!rest.empty()) {
        ++read.skipped;
    }
}

void readFile(const std::string& path, HistoryRead& read,
              const std::function<void()>& whileReading) {
    RecordFile file;
    if (const std::error_code error = file.openForReading(path)) {
        if (error != std::errc::no_such_file_or_directory && !read.error) {
            read.error = error;
        }
        return;
    }
    // The lock is held only to learn where the last whole write ends: a game appending right
    // now finishes first, and one ending while the bytes are read is never kept waiting. An
    // append only adds after the end (or takes away a torn part there), so what lies before
    // reads the same without the lock. Without the lock the file is read all the same.
    const bool locked = file.lockShared();
    struct stat st = {};
    const bool known = ::fstat(file.descriptor(), &st) == 0;
    if (!known) {
        read.error = lastError();
    }
    if (locked) {
        file.unlock();
    }
    if (!known) {
        return;
    }
    if (whileReading) {
        whileReading();
    }
    const off_t from = std::max<off_t>(0, st.st_size - MaxReadBytes);
    const std::string bytes = file.read(from, st.st_size - from);
    std::string_view text = bytes;
    // Cut inside a line, the first one is not whole.
    if (from > 0) {
        text = afterFirstLine(text);
        ++read.skipped;
    }
    readHistoryBytes(text, read);
}

// Why a full history could not move to the older file, as far as can be seen from outside.
std::error_code olderBlocked(const std::string& folder) {
    struct stat st = {};
    if (::lstat(joinPath(folder, GameHistory::OlderFileName).c_str(), &st) == 0 &&
        S_ISDIR(st.st_mode)) {
        return std::make_error_code(std::errc::is_a_directory);
    }
    // Moving the file takes a folder that can be written, where appending to it does not.
    if (::lstat(joinPath(folder, GameHistory::FileName).c_str(), &st) == 0 &&
        ::access(folder.c_str(), W_OK) != 0) {
        return lastError();
    }
    return {};
}

std::optional<unsigned long long> freeBytes(const std::string& folder) {
    struct statvfs fs = {};
    if (::statvfs(folder.c_str(), &fs) != 0) {
        return std::nullopt;
    }
    return static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize;
}

} // namespace

HistoryRead readHistory(const std::string& folder, const std::function<void()>& whileReading) {
    HistoryRead read;
    readFile(joinPath(folder, GameHistory::OlderFileName), read, whileReading);
    // A folder where the older games go holds none: the history itself reads all the same, and
    // the health says what keeps it from moving.
    if (read.error == std::errc::is_a_directory ||
        (read.error == RecordError::NotRegularFile && olderBlocked(folder))) {
        read.error.clear();
    }
    readFile(joinPath(folder, GameHistory::FileName), read, whileReading);
    return read;
}

HistoryHealth historyHealth(const std::string& folder, const FreeSpaceCall& freeSpace) {
    HistoryHealth health;
    struct stat st = {};
    if (::lstat(joinPath(folder, GameHistory::LossFileName).c_str(), &st) == 0 &&
        S_ISREG(st.st_mode)) {
        health.lastLoss = st.st_mtime;
    }
    const std::string path = joinPath(folder, GameHistory::FileName);
    const auto blockedBy = [&health](std::error_code error, const std::string& what, bool file) {
        health.cannotWrite = error;
        health.blocked = what;
        health.fileBlocked = file;
    };
    if (::lstat(path.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            blockedBy(RecordError::Link, path, true);
        } else if (!S_ISREG(st.st_mode)) {
            blockedBy(RecordError::NotRegularFile, path, true);
        } else if (::access(path.c_str(), W_OK) != 0) {
            blockedBy(lastError(), path, true);
        }
    } else if (::access(folder.c_str(), W_OK) != 0 && errno != ENOENT) {
        // A folder not made yet is no obstacle: the game makes it when it starts.
        blockedBy(lastError(), folder, false);
    }
    health.cannotKeepOlder = olderBlocked(folder);
    // A line needs a block of its own now and then; without a few free, games get lost.
    const std::optional<unsigned long long> free =
        freeSpace ? freeSpace(folder) : freeBytes(folder);
    if (!health.cannotWrite && free && *free < 64 * 1024) {
        blockedBy(std::make_error_code(std::errc::no_space_on_device), folder, false);
    }
    return health;
}
