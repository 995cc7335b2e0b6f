#include "records/RecordFile.h"

#include <cerrno>
#include <ctime>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::error_code lastError() {
    return {errno == 0 ? EIO : errno, std::generic_category()};
}

// The record file as a regular file of its own: a symbolic link in its place is refused (another
// user could point it at any file of the player's), and so is anything else that is not a
// regular file, without blocking on a FIFO. Created only when nothing at all is there.
std::error_code openRegular(const std::string& path, int& fd) {
    constexpr int flags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    // Another copy of the game may create the file between our open and our creation; the file
    // it made is then opened like any other. Deleted and made again in between, a few rounds.
    for (int round = 0; round < 8; ++round) {
        errno = 0;
        fd = ::open(path.c_str(), flags);
        if (fd < 0 && errno == ENOENT) {
            errno = 0;
            fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0666);
        }
        if (fd >= 0) {
            break;
        }
        const std::error_code failure = lastError();
        if (failure != std::errc::too_many_symbolic_link_levels &&
            failure != std::errc::file_exists) {
            return failure;
        }
        // O_NOFOLLOW and O_EXCL both refuse a link, the one as ELOOP, the other as EEXIST.
        struct stat st = {};
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno == ENOENT) {
                continue;
            }
            return lastError();
        }
        if (S_ISLNK(st.st_mode)) {
            return RecordError::Link;
        }
        if (failure != std::errc::file_exists) {
            return failure;
        }
    }
    if (fd < 0) {
        return lastError();
    }
    struct stat st = {};
    std::error_code error;
    if (::fstat(fd, &st) != 0) {
        error = lastError();
    } else if (!S_ISREG(st.st_mode)) {
        error = RecordError::NotRegularFile;
    }
    if (error) {
        ::close(fd);
        fd = -1;
        return error;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return {};
}

class RecordErrorCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "record"; }
    std::string message(int value) const override {
        switch (static_cast<RecordError>(value)) {
        case RecordError::Link:
            return "a symbolic link stands in place of the file";
        case RecordError::NotRegularFile:
            return "not a regular file";
        case RecordError::NoHomeFolder:
            return "no home folder to keep the record in";
        case RecordError::NoProgramFolder:
            return "the program's own folder cannot be known";
        }
        return "unknown";
    }
};

} // namespace

const std::error_category& recordErrorCategory() {
    static const RecordErrorCategory category;
    return category;
}

std::error_code make_error_code(RecordError error) {
    return {static_cast<int>(error), recordErrorCategory()};
}

RecordFile::~RecordFile() {
    close();
}

std::error_code RecordFile::open(const std::string& path) {
    int fd = -1;
    if (const std::error_code error = openRegular(path, fd)) {
        return error;
    }
    close();
    fd_ = fd;
    path_ = path;
    return {};
}

std::string RecordFile::read(int size) const {
    std::string bytes(static_cast<std::size_t>(size), '\0');
    const ssize_t got = fd_ < 0 ? -1 : ::pread(fd_, bytes.data(), bytes.size(), 0);
    bytes.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
    return bytes;
}

void RecordFile::write(const std::string& bytes) {
    if (fd_ >= 0) {
        static_cast<void>(::pwrite(fd_, bytes.data(), bytes.size(), 0));
    }
}

bool RecordFile::lock() {
    if (fd_ < 0) {
        return false;
    }
    // Another copy holds the lock only while it reads and writes 12 bytes, so it is tried a few
    // times over some milliseconds, never waited on.
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            return false;
        }
        const timespec pause{0, 2'000'000};
        ::nanosleep(&pause, nullptr);
    }
    return false;
}

void RecordFile::unlock() {
    ::flock(fd_, LOCK_UN);
}

void RecordFile::reopenIfDeleted() {
    struct stat st = {};
    if (fd_ >= 0 && ::fstat(fd_, &st) == 0 && st.st_nlink == 0) {
        static_cast<void>(open(path_));
    }
}

void RecordFile::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}
