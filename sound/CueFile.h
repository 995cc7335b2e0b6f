#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A cue file's bytes, read whole into memory, and its samples as we play them. A cue is read only
// from a regular file of sane size, without blocking on whatever stands in its place; anything
// else is a cue that cannot be played, and gives no bytes.
namespace cuefile {

// Our own cues are under 200 KB. 2 MiB leaves room for a longer cue of the same kind (about 11 s
// of 44.1 kHz 16-bit mono) and bounds what reading a cue can cost.
constexpr std::size_t maxFileBytes = 2 * 1024 * 1024;
// What a cue's samples may take once decoded, checked from the header before anything is
// allocated for them.
constexpr std::uint64_t maxDecodedBytes = 16 * 1024 * 1024;

// The rates a cue may have: below 8 kHz nothing a child hears is a cue of ours, and above 192 kHz
// neither a sound server nor a sound card takes it without resampling it down again.
constexpr std::uint32_t lowestRate = 8000;
constexpr std::uint32_t highestRate = 192000;

// The format of a WAV file we play (integer PCM, 8-bit unsigned or 16-bit signed little-endian,
// mono or stereo), and where its samples lie, from its header alone.
struct Header {
    std::uint32_t rate = 0;
    int channels = 0;
    int bits = 0;
    // Where the data chunk's samples begin in the file, and how many bytes its header claims.
    std::size_t dataAt = 0;
    std::uint64_t dataBytes = 0;

    int frameBytes() const { return channels * bits / 8; }
};

// A cue ready for the device: the file's own samples, whole frames only.
struct Cue {
    std::uint32_t rate = 0;
    int channels = 0;
    int bits = 0;
    std::vector<char> samples;

    int frameBytes() const { return channels * bits / 8; }
    std::size_t frames() const { return samples.size() / static_cast<std::size_t>(frameBytes()); }
};

// The file at `relative` under the working directory; where nothing is there and `fallback` is
// not empty, the file at `relative` under the folder `fallback`.
std::vector<char> read(const std::string& relative, const std::string& fallback);

// The header of the RIFF WAVE file `bytes`, read strictly: the RIFF size within the file, every
// chunk before the samples within it, one `fmt ` chunk only and before the data, and a format
// we play. Nothing for anything else.
std::optional<Header> readHeader(const std::vector<char>& bytes);

// How many bytes the samples of `header` take decoded, from a file of `fileBytes`: whole frames
// of a data chunk that lies within the file. 0 when that cannot be known from the header (a
// length left open, as a recorder that streams writes it, or claimed beyond the file's end).
std::uint64_t decodedBytes(const Header& header, std::size_t fileBytes);

// The samples of `bytes`, or nothing where the header is refused, the decoded size cannot be
// known, or it is over maxDecodedBytes; nothing is allocated for a refused file.
std::optional<Cue> decode(const std::vector<char>& bytes);

} // namespace cuefile
