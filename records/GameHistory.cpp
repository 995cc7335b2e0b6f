#include "records/GameHistory.h"

#include "records/RecordFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Beyond this a file is not one the game wrote (10 000 lines stay far below it): only its end is
// read.
constexpr off_t MaxReadBytes = 16 * 1024 * 1024;
// About the shortest line a game of ten questions makes: below this many bytes per game the file
// cannot be full, and its lines are not counted, which costs a millisecond a game once it nears a
// megabyte.
constexpr off_t ShortestLine = 110;

std::error_code lastError() {
    return {errno == 0 ? EIO : errno, std::generic_category()};
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The bytes from `at` to the end, at most `limit` of them.
std::string readFrom(int fd, off_t at, off_t limit) {
    std::string bytes;
    char buffer[65536];
    while (static_cast<off_t>(bytes.size()) < limit) {
        const auto want = static_cast<std::size_t>(
            std::min<off_t>(sizeof buffer, limit - static_cast<off_t>(bytes.size())));
        const ssize_t got = ::pread(fd, buffer, want, at + static_cast<off_t>(bytes.size()));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

// Marks for the parent's view that a game was lost. An empty file needs no free block, so this
// works on a full disk too; its time says when.
void markLoss(const std::string& folder) {
    RecordFile mark;
    if (!mark.open(GameHistory::pathIn(folder, GameHistory::LossFileName))) {
        ::futimens(mark.descriptor(), nullptr);
    }
}

// How the file ends: with a newline; with a whole line that lacks one (an editor left it so); or
// with part of a line.
enum class Tail { Whole, Unended, Torn };

// What the end of the file at `fd`, `size` bytes long, is; for a torn end, `size` becomes where
// the torn part begins.
Tail endOfFile(int fd, off_t& size) {
    const off_t from = std::max<off_t>(0, size - static_cast<off_t>(historyline::MaxLength) - 1);
    const std::string tail = readFrom(fd, from, size - from);
    if (tail.empty() || tail.back() == '\n') {
        return Tail::Whole;
    }
    const std::size_t newline = tail.rfind('\n');
    // Longer than any line: not a line of the game's cut short, and not for us to take away.
    if (newline == std::string::npos && from > 0) {
        return Tail::Unended;
    }
    const std::string_view last = std::string_view(tail).substr(newline + 1);
    if (historyline::parse(last) || last == historyline::header()) {
        return Tail::Unended;
    }
    size -= static_cast<off_t>(last.size());
    return Tail::Torn;
}

// The size of the file at `fd` once what a copy killed while it wrote (a write crossing a page can
// be cut short) left of its line is taken away, and how it ends then. Under the lock, no copy is
// writing that part any more, and no reader takes it.
std::error_code settle(int fd, off_t& size, Tail& tail) {
    struct stat st = {};
    if (::fstat(fd, &st) != 0) {
        return lastError();
    }
    size = st.st_size;
    tail = size == 0 ? Tail::Whole : endOfFile(fd, size);
    if (tail == Tail::Torn && ::ftruncate(fd, size) != 0) {
        return lastError();
    }
    return {};
}

} // namespace

GameHistory::GameHistory(std::function<std::time_t()> now, WriteCall write, int maxGames)
    : now_(std::move(now)), write_(write ? std::move(write) : ::pwrite), maxGames_(maxGames) {}

std::string GameHistory::folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string GameHistory::pathIn(const std::string& folder, const char* name) {
    return folder + (!folder.empty() && folder.back() == '/' ? "" : "/") + name;
}

std::error_code GameHistory::append(const std::string& folder, const GameSummary& game) {
    const HistoryEntry entry{historyline::localTimestamp(now_()), game};
    const std::error_code error = appendLine(folder, historyline::format(entry));
    if (error) {
        markLoss(folder);
    }
    return error;
}

std::error_code GameHistory::appendLine(const std::string& folder, const std::string& line) {
    const std::string path = pathIn(folder, FileName);
    RecordFile file;
    // Another copy may move the file away to the older one between our open and our lock; the
    // file then at the path is opened again.
    for (int round = 0;; ++round) {
        if (const std::error_code error = file.open(path)) {
            return error;
        }
        if (!file.lock()) {
            return std::make_error_code(std::errc::resource_unavailable_try_again);
        }
        struct stat held = {};
        struct stat named = {};
        if (::fstat(file.descriptor(), &held) != 0) {
            return lastError();
        }
        if (::lstat(path.c_str(), &named) == 0 && sameFile(held, named)) {
            break;
        }
        if (round == 4) {
            return std::make_error_code(std::errc::resource_unavailable_try_again);
        }
    }
    off_t size = 0;
    Tail tail = Tail::Whole;
    if (const std::error_code error = settle(file.descriptor(), size, tail)) {
        return error;
    }
    if (size >= ShortestLine * maxGames_) {
        const std::string bytes = readFrom(file.descriptor(), 0, size);
        const auto lines = std::count(bytes.begin(), bytes.end(), '\n');
        // The header is one of the lines.
        if (lines > maxGames_) {
            const std::string older = pathIn(folder, OlderFileName);
            if (::rename(path.c_str(), older.c_str()) != 0) {
                return lastError();
            }
            // Still locked, the moved file keeps any copy waiting for it until it sees the move.
            if (const std::error_code error = file.open(path)) {
                return error;
            }
            if (!file.lock()) {
                return std::make_error_code(std::errc::resource_unavailable_try_again);
            }
            if (const std::error_code error = settle(file.descriptor(), size, tail)) {
                return error;
            }
        }
    }
    std::string bytes;
    if (size == 0) {
        bytes.append(historyline::header()).push_back('\n');
    } else if (tail == Tail::Unended) {
        bytes.push_back('\n');
    }
    bytes.append(line).push_back('\n');
    errno = 0;
    const ssize_t wrote = write_(file.descriptor(), bytes.data(), bytes.size(), size);
    if (wrote == static_cast<ssize_t>(bytes.size())) {
        return {};
    }
    const std::error_code error =
        wrote < 0 ? lastError() : std::make_error_code(std::errc::no_space_on_device);
    // What a full disk took only in part is taken back, so no torn line stays.
    if (wrote > 0) {
        static_cast<void>(::ftruncate(file.descriptor(), size));
    }
    return error;
}

void readHistoryBytes(std::string_view bytes, HistoryRead& read) {
    const std::string header = historyline::header();
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        // A last line without its newline was torn while it was written.
        if (end == std::string_view::npos) {
            ++read.skipped;
            return;
        }
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end + 1);
        // A spreadsheet that saved the file may have ended its lines the other way.
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (line == header) {
            continue;
        }
        if (auto entry = historyline::parse(line)) {
            read.entries.push_back(std::move(*entry));
        } else {
            ++read.skipped;
        }
    }
}

namespace {

void readFile(const std::string& path, HistoryRead& read) {
    RecordFile file;
    if (const std::error_code error = file.openForReading(path)) {
        if (error != std::errc::no_such_file_or_directory && !read.error) {
            read.error = error;
        }
        return;
    }
    // A game appending right now finishes first; without the lock the file is read all the same.
    const bool locked = file.lockShared();
    struct stat st = {};
    if (::fstat(file.descriptor(), &st) != 0) {
        read.error = lastError();
        return;
    }
    const off_t from = std::max<off_t>(0, st.st_size - MaxReadBytes);
    std::string bytes = readFrom(file.descriptor(), from, MaxReadBytes);
    if (locked) {
        file.unlock();
    }
    std::string_view text = bytes;
    // Cut inside a line, the first one is not whole.
    if (from > 0) {
        const std::size_t end = text.find('\n');
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++read.skipped;
    }
    readHistoryBytes(text, read);
}

} // namespace

HistoryRead readHistory(const std::string& folder) {
    HistoryRead read;
    readFile(GameHistory::pathIn(folder, GameHistory::OlderFileName), read);
    readFile(GameHistory::pathIn(folder, GameHistory::FileName), read);
    return read;
}

HistoryHealth historyHealth(const std::string& folder) {
    HistoryHealth health;
    struct stat st = {};
    if (::lstat(GameHistory::pathIn(folder, GameHistory::LossFileName).c_str(), &st) == 0 &&
        S_ISREG(st.st_mode)) {
        health.lastLoss = st.st_mtime;
    }
    const std::string path = GameHistory::pathIn(folder, GameHistory::FileName);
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
    // A line needs a block of its own now and then; without a few free, games get lost.
    struct statvfs fs = {};
    if (!health.cannotWrite && ::statvfs(folder.c_str(), &fs) == 0 &&
        static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize < 64 * 1024) {
        blockedBy(std::make_error_code(std::errc::no_space_on_device), folder, false);
    }
    return health;
}
