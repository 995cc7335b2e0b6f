#include "sound/CueFile.h"

#include <algorithm>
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

std::uint64_t decodedBytes(const std::vector<char>& bytes, DeviceFormat device) {
    if (!tagAt(bytes, 0, "RIFF") || !tagAt(bytes, 8, "WAVE")) {
        return 0;
    }
    std::uint32_t rate = 0;
    std::uint32_t blockAlign = 0;
    // Frames in one block of the data: one for plain samples, more for the ADPCM codings.
    std::uint32_t framesPerBlock = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint64_t size = little(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        if (tagAt(bytes, at, "fmt ") && size >= 16 && body + 16 <= bytes.size()) {
            const std::uint32_t coding = little(bytes, body, 2);
            rate = little(bytes, body + 4, 4);
            blockAlign = little(bytes, body + 12, 2);
            switch (coding) {
            case 0x0001: // integer PCM
            case 0x0003: // floating-point PCM
            case 0x0006: // A-law
            case 0x0007: // mu-law
            case 0xFFFE: // extensible, whose samples are one of these
                framesPerBlock = 1;
                break;
            case 0x0002: // Microsoft ADPCM
            case 0x0011: // IMA ADPCM
                framesPerBlock =
                    size >= 20 && body + 20 <= bytes.size() ? little(bytes, body + 18, 2) : 0;
                break;
            default:
                framesPerBlock = 0;
            }
        } else if (tagAt(bytes, at, "data")) {
            if (rate == 0 || blockAlign == 0 || framesPerBlock == 0) {
                return 0;
            }
            // A data chunk that claims more than the file holds is decoded as far as it goes.
            const std::uint64_t data = std::min<std::uint64_t>(size, bytes.size() - body);
            const std::uint64_t frames = (data + blockAlign - 1) / blockAlign * framesPerBlock;
            const std::uint64_t converted =
                (frames * static_cast<std::uint64_t>(device.rate) + rate - 1) / rate;
            return converted * static_cast<std::uint64_t>(device.channels * device.bytesPerSample);
        }
        // Chunks are padded to an even length.
        at = body + static_cast<std::size_t>(size + (size & 1));
    }
    return 0;
}

} // namespace cuefile
