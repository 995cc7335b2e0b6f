#include "sound/CueFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cuefile {

namespace {

std::uint32_t little(const unsigned char* bytes, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | bytes[i];
    }
    return value;
}

bool tagIs(const unsigned char* bytes, const char* tag) {
    return std::memcmp(bytes, tag, 4) == 0;
}

// Up to `size` bytes of the file at `at`, fewer only where the file ends or cannot be read.
std::size_t readAt(int descriptor, std::uint64_t at, void* into, std::size_t size) {
    auto* bytes = static_cast<char*>(into);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n =
            ::pread(descriptor, bytes + got, size - got, static_cast<off_t>(at + got));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    return got;
}

// Reads a file's header through a block of its own, so that a file of many small chunks costs
// one read a block and not one a chunk.
class BlockReader {
public:
    BlockReader(int descriptor, std::uint64_t fileBytes)
        : descriptor_(descriptor), fileBytes_(fileBytes) {}

    bool fetch(std::uint64_t at, std::size_t size, unsigned char* into) {
        if (size > block_.size() || at > fileBytes_ || size > fileBytes_ - at) {
            return false;
        }
        if (at < from_ || at + size > from_ + held_) {
            from_ = at;
            held_ = readAt(
                descriptor_, at, block_.data(),
                static_cast<std::size_t>(std::min<std::uint64_t>(block_.size(), fileBytes_ - at)));
            if (held_ < size) {
                return false;
            }
        }
        std::memcpy(into, block_.data() + (at - from_), size);
        return true;
    }

    Fetch asFetch() {
        return [this](std::uint64_t at, std::size_t size, unsigned char* into) {
            return fetch(at, size, into);
        };
    }

private:
    const int descriptor_;
    const std::uint64_t fileBytes_;
    std::array<unsigned char, 4096> block_{};
    std::uint64_t from_ = 0;
    std::size_t held_ = 0;
};

// The descriptor of a regular file of sane size at `path`, or -1; `missing` tells whether
// nothing at all stands there.
int openRegular(const std::string& path, bool& missing, struct stat& st) {
    // Without blocking, so that a FIFO in the cue's place cannot hold up the speaker.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    missing = fd < 0 && errno == ENOENT;
    if (fd < 0) {
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::uint64_t>(st.st_size) > maxFileBytes) {
        ::close(fd);
        return -1;
    }
    // A regular file's reads block as they always do: the descriptor serves the whole run, and
    // a file system that took the flag at its word could answer a cue's read with "try again".
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

} // namespace

std::optional<Header> readHeader(std::uint64_t fileBytes, const Fetch& fetch) {
    unsigned char head[12];
    if (fileBytes < sizeof head || !fetch(0, sizeof head, head) || !tagIs(head, "RIFF") ||
        !tagIs(head + 8, "WAVE")) {
        return std::nullopt;
    }
    // The RIFF chunk's own size, which a truncated or padded-out file gets wrong.
    const std::uint64_t end = std::uint64_t{little(head + 4, 4)} + 8;
    if (end > fileBytes || end < 12) {
        return std::nullopt;
    }
    std::optional<Header> header;
    for (std::uint64_t at = 12; at + 8 <= end;) {
        unsigned char chunk[8];
        if (!fetch(at, sizeof chunk, chunk)) {
            return std::nullopt;
        }
        const std::uint64_t size = little(chunk + 4, 4);
        const std::uint64_t body = at + 8;
        if (tagIs(chunk, "data")) {
            if (!header || size > fileBytes - body) {
                return std::nullopt;
            }
            // A trailing part of a frame is no sample.
            const auto frame = static_cast<std::uint64_t>(header->frameBytes());
            header->dataAt = body;
            header->dataBytes = size / frame * frame;
            if (header->dataBytes == 0 || header->dataBytes > maxDecodedBytes) {
                return std::nullopt;
            }
            return header;
        }
        if (body + size > end) {
            return std::nullopt;
        }
        if (tagIs(chunk, "fmt ")) {
            unsigned char format[16];
            // A second format chunk is a file that says two things about its samples.
            if (header || size < sizeof format || !fetch(body, sizeof format, format)) {
                return std::nullopt;
            }
            const std::uint32_t coding = little(format, 2);
            Header h;
            h.channels = static_cast<int>(little(format + 2, 2));
            h.rate = little(format + 4, 4);
            const std::uint32_t blockAlign = little(format + 12, 2);
            h.bits = static_cast<int>(little(format + 14, 2));
            // Integer PCM only: the extensible header is refused whatever its sub-format says,
            // as are the compressed codings, whose decoded length the header does not tell.
            if (coding != 0x0001 || (h.channels != 1 && h.channels != 2) ||
                (h.bits != 8 && h.bits != 16) || h.rate < lowestRate || h.rate > highestRate ||
                blockAlign != static_cast<std::uint32_t>(h.frameBytes())) {
                return std::nullopt;
            }
            header = h;
        }
        // Chunks are padded to an even length.
        at = body + size + (size & 1);
    }
    // No data chunk.
    return std::nullopt;
}

std::optional<Cue> Cue::open(const std::string& relative, const std::string& fallback) {
    bool missing = false;
    struct stat st = {};
    int fd = openRegular(relative, missing, st);
    if (missing && !fallback.empty()) {
        fd = openRegular(fallback + '/' + relative, missing, st);
    }
    if (fd < 0) {
        return std::nullopt;
    }
    const Stamp stamp{static_cast<std::uint64_t>(st.st_size), st.st_mtim.tv_sec,
                      st.st_mtim.tv_nsec};
    BlockReader reader(fd, stamp.bytes);
    const std::optional<Header> header = readHeader(stamp.bytes, reader.asFetch());
    if (!header) {
        ::close(fd);
        return std::nullopt;
    }
    // Into the page cache now, so that the first time a cue plays it is not read from the disk.
    ::posix_fadvise(fd, static_cast<off_t>(header->dataAt), static_cast<off_t>(header->dataBytes),
                    POSIX_FADV_WILLNEED);
    return Cue(fd, *header, stamp);
}

bool Cue::asOpened() const {
    struct stat st = {};
    if (::fstat(descriptor_, &st) != 0) {
        return false;
    }
    const Stamp now{static_cast<std::uint64_t>(st.st_size), st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
    if (now == stamp_) {
        return true;
    }
    BlockReader reader(descriptor_, now.bytes);
    return readHeader(now.bytes, reader.asFetch()) == header_;
}

Cue::Cue(Cue&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), header_(other.header_),
      stamp_(other.stamp_) {}

Cue& Cue::operator=(Cue&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
        descriptor_ = std::exchange(other.descriptor_, -1);
        header_ = other.header_;
        stamp_ = other.stamp_;
    }
    return *this;
}

Cue::~Cue() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

std::size_t Cue::read(std::uint64_t offset, void* into, std::size_t size) const {
    if (offset >= header_.dataBytes) {
        return 0;
    }
    const auto frame = static_cast<std::size_t>(header_.frameBytes());
    const std::size_t wanted =
        std::min<std::uint64_t>(size, header_.dataBytes - offset) / frame * frame;
    return readAt(descriptor_, header_.dataAt + offset, into, wanted) / frame * frame;
}

} // namespace cuefile
