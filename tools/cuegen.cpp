// Writes the program's five sound cues as 16-bit mono PCM WAV files at 44.1 kHz.
// Usage: cuegen FOLDER

#include "tools/CueSynth.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// Low byte first, by arithmetic and not by copying memory, so the little-endian order WAV requires
// comes out on a host of either byte order: 0x1234 is written as 34 12.
void put16(std::ofstream& out, std::uint16_t v) {
    out.put(static_cast<char>(v & 0xFF));
    out.put(static_cast<char>(v >> 8));
}
void put32(std::ofstream& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

bool writeWav(const std::filesystem::path& path, const std::vector<std::int16_t>& samples) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF length leaves out its own eight-byte opening: 4 for WAVE, 24 for the format chunk,
    // 8 for the data chunk's head, then the samples. 100 samples give 200 data bytes and 236 here.
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, cuesynth::rate);
    put32(out, cuesynth::rate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    for (const std::int16_t s : samples) {
        put16(out, static_cast<std::uint16_t>(s));
    }
    // A failed open leaves the stream failed through the writes that follow, so it is reported
    // here.
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: cuegen FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (int index = 0; index < cuesynth::count; ++index) {
        const auto cue = static_cast<SoundCue>(index);
        const auto path = folder / cuesynth::fileName(cue);
        // The first failure ends the run; cues already written stay in the folder.
        if (!writeWav(path, cuesynth::samples(cue))) {
            std::fprintf(stderr, "cuegen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
