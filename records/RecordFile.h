#pragma once

#include <string>
#include <system_error>

// Why a record file was refused although the system opened it, or could not be looked for: the
// reasons beyond errno.
enum class RecordError { Link = 1, NotRegularFile, NoHomeFolder, NoProgramFolder };
const std::error_category& recordErrorCategory();
std::error_code make_error_code(RecordError error);
template <> struct std::is_error_code_enum<RecordError> : std::true_type {};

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
    // The first `size` bytes, or fewer where the file holds fewer or cannot be read.
    std::string read(int size) const;
    // Writes `bytes` at the start of the file; a failed write is not reported.
    void write(const std::string& bytes);
    // Takes the exclusive advisory lock that copies of the game share, trying a few times over
    // some milliseconds; false when it could not be had.
    bool lock();
    void unlock();
    // A file deleted while the game runs has no name left, so what is written there would be
    // lost: it is opened again at its path, under the same rules.
    void reopenIfDeleted();
    void close();

    const std::string& path() const { return path_; }

private:
    int fd_ = -1;
    std::string path_;
};
