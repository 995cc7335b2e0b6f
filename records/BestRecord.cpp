#include "records/BestRecord.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "quiz/ClockText.h"

namespace {

std::error_code lastError() {
    return {errno == 0 ? EIO : errno, std::generic_category()};
}

// Single-byte text of exactly ten bytes: a character outside ASCII becomes '?', the rest is cut
// or padded with spaces.
std::string dateField(const std::string& text) {
    std::string field;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            field += c;
        } else if (byte >= 0xC0) {
            field += '?';
        }
    }
    field.resize(BestRecord::DateSize, ' ');
    return field;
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

BestRecord::BestRecord(RecordView& view) : view_(view) {}

BestRecord::~BestRecord() {
    closeRecordFile();
}

std::string BestRecord::recordPath(const std::string& folder) {
    if (folder.empty() || folder.back() == '/') {
        return folder + FileName;
    }
    return folder + '/' + FileName;
}

std::error_code BestRecord::open() {
    int fd = -1;
    if (const std::error_code error = openRegular(path_, fd)) {
        return error;
    }
    closeRecordFile();
    fd_ = fd;
    return {};
}

BestRecord::Stored BestRecord::read() const {
    // A record that cannot be read whole counts as all zero bytes.
    std::array<char, RecordSize> record{};
    if (fd_ < 0 || ::pread(fd_, record.data(), RecordSize, 0) != RecordSize) {
        record.fill(0);
    }
    const auto low = static_cast<unsigned char>(record[DateSize]);
    const auto high = static_cast<unsigned char>(record[DateSize + 1]);
    Stored stored{static_cast<std::int16_t>(static_cast<std::uint16_t>(low | high << 8)),
                  std::string(record.data(), DateSize)};
    stored.date.resize(std::strlen(stored.date.c_str()));
    if (stored.seconds == 0) {
        stored.seconds = NoRecordSeconds;
    }
    if (stored.seconds == ErasedSeconds) {
        stored.date = dateField(ErasedDateText);
    }
    return stored;
}

void BestRecord::show(const Stored& stored) {
    bestSeconds_ = stored.seconds;
    view_.setJikanCaption(clockText(stored.seconds));
    view_.setNamaeBytes(stored.date);
}

std::error_code BestRecord::loadBestRecord(const std::string& folder) {
    path_ = recordPath(folder);
    if (const std::error_code error = open()) {
        return error;
    }
    show(read());
    return {};
}

void BestRecord::reopenIfDeleted() {
    // A file deleted while the game runs has no name left: a record written there is lost.
    struct stat st = {};
    if (fd_ >= 0 && ::fstat(fd_, &st) == 0 && st.st_nlink == 0) {
        static_cast<void>(open());
    }
}

bool BestRecord::lock() {
    // Another copy holds the lock only while it reads and writes 12 bytes, so it is tried a few
    // times over some milliseconds, never waited on; without it the record is written as before.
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

void BestRecord::unlock() {
    ::flock(fd_, LOCK_UN);
}

void BestRecord::write(const std::string& dateText, std::int16_t seconds) {
    std::string record = dateField(dateText);
    const auto bits = static_cast<std::uint16_t>(seconds);
    record += static_cast<char>(bits & 0xFF);
    record += static_cast<char>(bits >> 8);
    // Straight to the operating system, so a kill right after a new best keeps it.
    if (fd_ >= 0) {
        static_cast<void>(::pwrite(fd_, record.data(), RecordSize, 0));
    }
}

bool BestRecord::writeNewBest(const std::string& dateText, std::int16_t seconds, float unrounded) {
    reopenIfDeleted();
    const bool locked = fd_ >= 0 && lock();
    const Stored stored = read();
    const bool better = !(unrounded < stored.seconds);
    if (better) {
        show(stored);
    } else {
        write(dateText, seconds);
        bestSeconds_ = seconds;
    }
    if (locked) {
        unlock();
    }
    return !better;
}

void BestRecord::writeBestRecord(const std::string& dateText, std::int16_t seconds) {
    reopenIfDeleted();
    write(dateText, seconds);
}

void BestRecord::eraseBestRecord() {
    writeBestRecord(ErasedDateText, ErasedSeconds);
    bestSeconds_ = ErasedSeconds;
    view_.setJikanCaption(clockText(ErasedSeconds));
    view_.setNamaeText(ErasedDateText);
}

void BestRecord::closeRecordFile() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}
