#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// A cue file's format, read strictly from its header, and its samples left in the file until
// they are played: the five cues take no memory of ours while a child thinks. A cue is read only
// from a regular file of sane size, without blocking on whatever stands in its place; anything
// else is a cue that cannot be played.
namespace cuefile {

// Our own cues are under 200 KB. 2 MiB leaves room for a longer cue of the same kind (about 11 s
// of 44.1 kHz 16-bit mono) and bounds what reading a cue can cost.
constexpr std::size_t maxFileBytes = 2 * 1024 * 1024;
// What a cue's samples may take once decoded, checked from the header before any of them is
// read or sent to a server or a card.
constexpr std::uint64_t maxDecodedBytes = 16 * 1024 * 1024;

// The rates a cue may have: below 8 kHz nothing a child hears is a cue of ours, and above 192 kHz
// neither a sound server nor a sound card takes it without resampling it down again.
constexpr std::uint32_t lowestRate = 8000;
constexpr std::uint32_t highestRate = 192000;

// The format of a WAV file we play (integer PCM, 8-bit unsigned or 16-bit signed little-endian,
// mono or stereo), and where its samples lie.
struct Header {
    std::uint32_t rate = 0;
    int channels = 0;
    int bits = 0;
    // Where the data chunk's samples begin in the file, and what they take decoded: whole frames
    // only, never over maxDecodedBytes.
    std::uint64_t dataAt = 0;
    std::uint64_t dataBytes = 0;

    int frameBytes() const { return channels * bits / 8; }
    bool operator==(const Header&) const = default;
};

// Copies `size` bytes of the file from `at` into `into`; false where it cannot.
using Fetch = std::function<bool(std::uint64_t at, std::size_t size, unsigned char* into)>;

// The header of a RIFF WAVE file of `fileBytes` bytes, read strictly: the RIFF size within the
// file, every chunk before the samples within it, one `fmt ` chunk only and before the data, a
// format we play, and a data chunk whose length lies within the file (not left open, as a
// recorder that streams writes it). Nothing for anything else, or where the samples would take
// over maxDecodedBytes. Only the header's few bytes are fetched.
std::optional<Header> readHeader(std::uint64_t fileBytes, const Fetch& fetch);

// A cue ready to play, its file held open: a cue file replaced while the game runs (the package
// upgraded, which puts a new file in the old one's place) still plays as it was when the game
// started. One written over in place plays only while its header says what it said then, so
// that its samples are never heard in another format than their own.
class Cue {
public:
    // The file at `relative` under the working directory; where nothing is there and `fallback`
    // is not empty, the file at `relative` under the folder `fallback`. Nothing where it is not
    // a cue we play.
    static std::optional<Cue> open(const std::string& relative, const std::string& fallback);

    Cue(Cue&& other) noexcept;
    Cue& operator=(Cue&& other) noexcept;
    Cue(const Cue&) = delete;
    Cue& operator=(const Cue&) = delete;
    ~Cue();

    const Header& header() const { return header_; }
    // Whether the file still holds a cue of the header read at the start: unchanged since, or
    // written over with a header the same in every field.
    bool asOpened() const;
    // Copies up to `size` bytes of the samples from `offset` on into `into`, whole frames only,
    // and says how many: fewer than asked only at the end, or where nothing more can be read (the
    // file cut short since, a failing medium).
    std::size_t read(std::uint64_t offset, void* into, std::size_t size) const;

private:
    struct Stamp {
        std::uint64_t bytes = 0;
        std::int64_t seconds = 0;
        long nanoseconds = 0;
        bool operator==(const Stamp&) const = default;
    };

    Cue(int descriptor, const Header& header, const Stamp& stamp)
        : descriptor_(descriptor), header_(header), stamp_(stamp) {}

    int descriptor_;
    Header header_;
    // The file's size and time of change when its header was read.
    Stamp stamp_;
};

} // namespace cuefile
