#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <system_error>

#include <sys/types.h>

// Why a record file was refused although the system opened it, or could not be looked for: the
// reasons beyond errno.
enum class RecordError { Link = 1, NotRegularFile, NoHomeFolder, NoProgramFolder };
const std::error_category& recordErrorCategory();
std::error_code make_error_code(RecordError error);
template <> struct std::is_error_code_enum<RecordError> : std::true_type {};

// What the last failed system call left in errno; EIO for one that failed without saying why.
std::error_code lastError();

// The file `name` in `folder`, with one separator between them; `name` alone for no folder.
inline std::string joinPath(const std::string& folder, std::string_view name) {
    if (folder.empty()) {
        return std::string(name);
    }
    return folder + (folder.back() == '/' ? "" : "/") + std::string(name);
}

// The record file, held open from start-up to the end. Only a regular file of its own is used,
// never one reached through a symbolic link; what is written goes to the operating system at once.
class RecordFile {
public:
    RecordFile() = default;
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Opens the file at `path`, creating it when nothing at all is there. On an error nothing
    // was created and a file open before stays open.
    std::error_code open(const std::string& path);
    // Opens the file at `path` for reading only, under the same rules; nothing is created.
    std::error_code openForReading(const std::string& path);
    // The bytes from `at` on, at most `limit` of them: fewer where the file ends first or cannot
    // be read further.
    std::string read(off_t at, off_t limit) const;
    // Writes `bytes` at the start of the file; a failed write is not reported.
    void write(const std::string& bytes);
    // What waits between two tries of a lock another holds: half a millisecond, or a stand-in.
    using Pause = std::function<void()>;

    // Takes the exclusive advisory lock that copies of the game share, trying a few times over
    // some milliseconds; false when it could not be had.
    bool lock(const Pause& pause = {});
    // The lock that readers share, tried the same way.
    bool lockShared(const Pause& pause = {});
    void unlock();
    // A file deleted while the game runs has no name left, so what is written there would be
    // lost: it is opened again at its path, under the same rules.
    void reopenIfDeleted();
    void close();

    const std::string& path() const { return path_; }
    // For what only a file of lines does (appending, its size); -1 when closed.
    int descriptor() const { return fd_; }

private:
    std::error_code openAs(const std::string& path, bool readOnly);
    bool lockAs(int kind, const Pause& pause);

    int fd_ = -1;
    std::string path_;
};
