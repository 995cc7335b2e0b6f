#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The sample format the speaker decodes every cue to, as the device is opened with it.
struct DeviceFormat {
    int rate;
    int channels;
    int bytesPerSample;
};

// A cue file's bytes, read whole into memory for the sound library to decode. A cue is read only
// from a regular file of sane size, without blocking on whatever stands in its place; anything
// else is a cue that cannot be played, and gives no bytes.
namespace cuefile {

// Our own cues are under 200 KB. 2 MiB leaves room for a longer cue of the same kind (about 11 s
// of 44.1 kHz 16-bit mono) and bounds what reading a cue can cost.
constexpr std::size_t maxFileBytes = 2 * 1024 * 1024;
// Decoded for the device a cue grows, some twentyfold from 8-bit 8 kHz mono and more from lower
// rates, so the decoded samples have a bound of their own, checked before decoding.
constexpr std::uint64_t maxDecodedBytes = 16 * 1024 * 1024;

// The file at `relative` under the working directory; where nothing is there and `fallback` is
// not empty, the file at `relative` under the folder `fallback`.
std::vector<char> read(const std::string& relative, const std::string& fallback);

// How many bytes the samples of the RIFF WAVE file `bytes` take once converted to `device`;
// 0 when it is no WAV file whose format and length can be read from its header.
std::uint64_t decodedBytes(const std::vector<char>& bytes, DeviceFormat device);

} // namespace cuefile
