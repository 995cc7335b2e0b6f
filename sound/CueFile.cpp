#include "sound/CueFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cuefile {

namespace {

// The whole file, or nothing; `missing` tells whether nothing at all stands at `path`.
std::vector<char> readRegular(const std::string& path, bool& missing) {
    std::vector<char> bytes;
    // Without blocking, so that a FIFO in the cue's place cannot hold up the speaker.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    missing = fd < 0 && errno == ENOENT;
    if (fd < 0) {
        return bytes;
    }
    struct stat st = {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
        static_cast<std::uint64_t>(st.st_size) <= maxFileBytes) {
        bytes.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n <= 0) {
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(got);
    }
    ::close(fd);
    return bytes;
}

std::uint32_t little(const std::vector<char>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

bool tagAt(const std::vector<char>& bytes, std::size_t at, const char* tag) {
    return at + 4 <= bytes.size() && std::memcmp(bytes.data() + at, tag, 4) == 0;
}

} // namespace

std::vector<char> read(const std::string& relative, const std::string& fallback) {
    bool missing = false;
    std::vector<char> bytes = readRegular(relative, missing);
    if (missing && !fallback.empty()) {
        bytes = readRegular(fallback + '/' + relative, missing);
    }
    return bytes;
}

std::optional<Header> readHeader(const std::vector<char>& bytes) {
    if (!tagAt(bytes, 0, "RIFF") || !tagAt(bytes, 8, "WAVE")) {
        return std::nullopt;
    }
    // The RIFF chunk's own size, which a truncated or padded-out file gets wrong.
    const std::uint64_t end = std::uint64_t{little(bytes, 4, 4)} + 8;
    if (end > bytes.size() || end < 12) {
        return std::nullopt;
    }
    std::optional<Header> header;
    for (std::size_t at = 12; at + 8 <= end;) {
        const std::uint64_t size = little(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        if (tagAt(bytes, at, "data")) {
            // Its length is judged by decodedBytes(), which may find it cannot be known.
            if (header) {
                header->dataAt = body;
                header->dataBytes = size;
            }
            return header;
        }
        if (body + size > end) {
            return std::nullopt;
        }
        if (tagAt(bytes, at, "fmt ")) {
            // A second format chunk is a file that says two things about its samples.
            if (header || size < 16) {
                return std::nullopt;
            }
            const std::uint32_t coding = little(bytes, body, 2);
            Header h;
            h.channels = static_cast<int>(little(bytes, body + 2, 2));
            h.rate = little(bytes, body + 4, 4);
            const std::uint32_t blockAlign = little(bytes, body + 12, 2);
            h.bits = static_cast<int>(little(bytes, body + 14, 2));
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
        at = body + static_cast<std::size_t>(size + (size & 1));
    }
    // No data chunk.
    return std::nullopt;
}

std::uint64_t decodedBytes(const Header& header, std::size_t fileBytes) {
    const auto frame = static_cast<std::uint64_t>(header.frameBytes());
    if (frame == 0 || header.dataAt > fileBytes || header.dataBytes > fileBytes - header.dataAt) {
        return 0;
    }
    // A trailing part of a frame is no sample.
    return header.dataBytes / frame * frame;
}

std::optional<Cue> decode(const std::vector<char>& bytes) {
    const std::optional<Header> header = readHeader(bytes);
    if (!header) {
        return std::nullopt;
    }
    const std::uint64_t size = decodedBytes(*header, bytes.size());
    if (size == 0 || size > maxDecodedBytes) {
        return std::nullopt;
    }
    Cue cue;
    cue.rate = header->rate;
    cue.channels = header->channels;
    cue.bits = header->bits;
    const auto from = bytes.begin() + static_cast<std::ptrdiff_t>(header->dataAt);
    cue.samples.assign(from, from + static_cast<std::ptrdiff_t>(size));
    return cue;
}

} // namespace cuefile
