#include "records/RecordFile.h"

#include <algorithm>
#include <cerrno>
#include <ctime>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The record file as a regular file of its own: a symbolic link in its place is refused (another
// user could point it at any file of the player's), and so is anything else that is not a
// regular file, without blocking on a FIFO. Created only when nothing at all is there, unless it
// is only read.
std::error_code openRegular(const std::string& path, int& fd, bool readOnly) {
    const int flags =
        (readOnly ? O_RDONLY : O_RDWR) | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    // Another copy of the game may create the file between our open and our creation; the file
    // it made is then opened like any other. Deleted and made again in between, a few rounds.
    for (int round = 0; round < 8; ++round) {
        errno = 0;
        fd = ::open(path.c_str(), flags);
        if (fd < 0 && errno == ENOENT && !readOnly) {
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

std::error_code lastError() {
    return {errno == 0 ? EIO : errno, std::generic_category()};
}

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
    return openAs(path, false);
}

std::error_code RecordFile::openForReading(const std::string& path) {
    return openAs(path, true);
}

std::error_code RecordFile::openAs(const std::string& path, bool readOnly) {
    int fd = -1;
    if (const std::error_code error = openRegular(path, fd, readOnly)) {
        return error;
    }
    close();
    fd_ = fd;
    path_ = path;
    return {};
}

std::string RecordFile::read(off_t at, off_t limit) const {
    std::string bytes;
    char buffer[65536];
    while (fd_ >= 0 && static_cast<off_t>(bytes.size()) < limit) {
        const auto want = static_cast<std::size_t>(
            std::min<off_t>(sizeof buffer, limit - static_cast<off_t>(bytes.size())));
        const ssize_t got = ::pread(fd_, buffer, want, at + static_cast<off_t>(bytes.size()));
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

void RecordFile::write(const std::string& bytes) {
    if (fd_ >= 0) {
        static_cast<void>(::pwrite(fd_, bytes.data(), bytes.size(), 0));
    }
}

bool RecordFile::lock(const Pause& pause) {
    return lockAs(LOCK_EX, pause);
}

bool RecordFile::lockShared(const Pause& pause) {
    return lockAs(LOCK_SH, pause);
}

bool RecordFile::lockAs(int kind, const Pause& pause) {
    if (fd_ < 0) {
        return false;
    }
    // Another copy holds the lock only while it reads and writes a few bytes, so it is tried
    // over some milliseconds, never waited on; often, since a copy that writes one line after
    // another takes the lock again at once, and seldom tries would miss every gap between.
    for (int attempt = 0; attempt < 40; ++attempt) {
        if (::flock(fd_, kind | LOCK_NB) == 0) {
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            return false;
        }
        if (pause) {
            pause();
        } else {
            const timespec halfMillisecond{0, 500'000};
            ::nanosleep(&halfMillisecond, nullptr);
        }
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
