/*
 * Reads a WAV file into its format fields and 16-bit samples, and writes either a bare header or a
 * complete sine tone. The reader walks the chunks in file order and leaves `valid` false until it
 * has met a format chunk followed by a data chunk. Numbers are put together and taken apart byte
 * by byte, so the little-endian layout does not depend on the host.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

// Just enough of RIFF WAVE to write test tones and to check the generated cues.
struct Wav {
    bool valid = false;
    int format = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::vector<std::int16_t> samples;

    double seconds() const {
        // Samples of all channels are counted together: 88200 samples in 2 channels at 44100 Hz
        // last 1 second. A missing channel count or rate gives 0 instead of a division by zero.
        return channels && rate ? static_cast<double>(samples.size()) / channels / rate : 0;
    }

    static Wav read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        const auto u16 = [&](std::size_t at) {
            // The casts to unsigned char stop a byte of 0x80 or more from being sign-extended and
            // spoiling the upper bits.
            return static_cast<int>(static_cast<unsigned char>(bytes[at]) |
                                    static_cast<unsigned char>(bytes[at + 1]) << 8);
        };
        const auto u32 = [&](std::size_t at) {
            return static_cast<std::size_t>(u16(at)) | static_cast<std::size_t>(u16(at + 2)) << 16;
        };
        Wav wav;
        // compare() returns 0 on a match, so a non-zero result means the tag differs.
        if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") || bytes.compare(8, 4, "WAVE")) {
            return wav;
        }
        bool haveFormat = false;
        for (std::size_t at = 12; at + 8 <= bytes.size();) {
            const std::string id = bytes.substr(at, 4);
            const std::size_t size = u32(at + 4);
            const std::size_t body = at + 8;
            // A chunk that claims more bytes than the file has ends the reading; what was gathered
            // so far is returned.
            if (body + size > bytes.size()) {
                return wav;
            }
            if (id == "fmt " && size >= 16) {
                wav.format = u16(body);
                wav.channels = u16(body + 2);
                wav.rate = static_cast<int>(u32(body + 4));
                wav.bits = u16(body + 14);
                haveFormat = true;
            } else if (id == "data" && haveFormat) {
                // The bound i + 1 < size drops an odd last byte, which has no partner to form a
                // sample.
                for (std::size_t i = 0; i + 1 < size; i += 2) {
                    wav.samples.push_back(static_cast<std::int16_t>(u16(body + i)));
                }
                wav.valid = true;
            }
            // RIFF pads chunks to an even length without counting the pad byte: a chunk of size 5
            // puts the next one 6 bytes after its body.
            at = body + size + (size & 1);
        }
        return wav;
    }

    // The header of a WAV file whose data chunk says it holds `dataBytes`; `extra` is what an
    // extended format chunk carries after the sample size (for ADPCM, its frames per block).
    static std::string header(int coding, int channels, std::uint32_t rate, int blockAlign,
                              int bits, std::uint32_t dataBytes, const std::string& extra = {}) {
        std::string h;
        const auto put = [&h](std::uint32_t v, int bytes) {
            for (int i = 0; i < bytes; ++i) {
                h += static_cast<char>((v >> (8 * i)) & 0xFF);
            }
        };
        // The plain format chunk is 16 bytes; `extra` adds its own length plus a two-byte length
        // field, so 2 extra bytes make 20.
        const auto formatBytes =
            static_cast<std::uint32_t>(16 + (extra.empty() ? 0 : 2 + extra.size()));
        h += "RIFF";
        // The RIFF size leaves out the first 8 bytes of the file: it counts the WAVE tag, the two
        // chunk headers, the format body and the data. Without `extra` that is 36 + dataBytes.
        put(4 + 8 + formatBytes + 8 + dataBytes, 4);
        h += "WAVEfmt ";
        put(formatBytes, 4);
        put(static_cast<std::uint32_t>(coding), 2);
        put(static_cast<std::uint32_t>(channels), 2);
        put(rate, 4);
        put(rate * static_cast<std::uint32_t>(blockAlign), 4);
        put(static_cast<std::uint32_t>(blockAlign), 2);
        put(static_cast<std::uint32_t>(bits), 2);
        if (!extra.empty()) {
            put(static_cast<std::uint32_t>(extra.size()), 2);
            h += extra;
        }
        h += "data";
        put(dataBytes, 4);
        return h;
    }

    // A sine tone, 16-bit mono at 44.1 kHz.
    static void writeTone(const std::filesystem::path& path, double seconds, double frequency) {
        constexpr int rate = 44100;
        const auto count = static_cast<std::uint32_t>(seconds * rate);
        std::ofstream out(path, std::ios::binary);
        const auto put = [&](std::uint32_t v, int bytes) {
            for (int i = 0; i < bytes; ++i) {
                out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
            }
        };
        out.write("RIFF", 4);
        put(36 + count * 2, 4);
        out.write("WAVEfmt ", 8);
        put(16, 4);
        put(1, 2);
        put(1, 2);
        put(rate, 4);
        put(rate * 2, 4);
        put(2, 2);
        put(16, 2);
        out.write("data", 4);
        put(count * 2, 4);
        for (std::uint32_t i = 0; i < count; ++i) {
            const double s = 0.4 * std::sin(2 * std::numbers::pi * frequency * i / rate);
            // lround needs the signed type first; the cast to unsigned then keeps the two's
            // complement bits, so -1 is written as FF FF. At 0.4 of full scale the peaks are near
            // 13107.
            put(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767))), 2);
        }
    }
};
