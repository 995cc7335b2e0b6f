#include "fakes/WavFile.h"
#include "sound/CueFile.h"
#include "sound/Speaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

// The generated cues: valid 16-bit 44.1 kHz PCM, of their lengths, below -3 dBFS, and starting
// and ending at silence so that they do not click.
TEST(CueFiles, AreShortQuietAndClickFree) {
    const struct {
        SoundCue cue;
        double shortest;
        double longest;
    } cases[] = {
        {SoundCue::StartCue, 0.2, 0.8},      {SoundCue::CorrectCue, 0.2, 1.0},
        {SoundCue::WrongCue, 0.2, 1.0},      {SoundCue::PerfectCue, 1.6, 2.5},
        {SoundCue::NotPerfectCue, 0.6, 2.0},
    };
    const std::filesystem::path folder = SUJIKKO_CUE_DIR;
    const double ceiling = 32768 * std::pow(10.0, -3.0 / 20);
    for (const auto& c : cases) {
        const std::filesystem::path file =
            folder / std::filesystem::path(Speaker::cueFile(c.cue)).filename();
        const Wav wav = Wav::read(file);
        ASSERT_TRUE(wav.valid) << file;
        EXPECT_EQ(wav.format, 1) << file;
        EXPECT_EQ(wav.bits, 16) << file;
        EXPECT_EQ(wav.rate, 44100) << file;
        EXPECT_GE(wav.seconds(), c.shortest) << file;
        EXPECT_LE(wav.seconds(), c.longest) << file;
        int loudest = 0;
        for (const std::int16_t s : wav.samples) {
            loudest = std::max(loudest, std::abs(static_cast<int>(s)));
        }
        EXPECT_LT(loudest, ceiling) << file;
        EXPECT_GT(loudest, ceiling / 4) << file << " is audible";
        EXPECT_LT(std::abs(wav.samples.front()), 300) << file;
        EXPECT_LT(std::abs(wav.samples.back()), 300) << file;
    }
}

// What a cue takes once decoded for the device, read from its header alone, so that a cue over
// the bound is refused before it is decoded. The device here is 44.1 kHz 16-bit stereo.
TEST(CueFiles, DecodedSizeComesFromTheHeader) {
    constexpr DeviceFormat device{44100, 2, 2};
    const std::string adpcmFrames("\xF4\x07", 2); // 2036 frames in each block
    const struct {
        const char* name;
        std::string bytes;
        std::uint64_t decoded;
    } cases[] = {
        {"16-bit mono 44.1 kHz, one second",
         Wav::header(1, 1, 44100, 2, 16, 88200) + std::string(88200, '\0'), 44100 * 4},
        {"8-bit mono 700 Hz, 2 MiB",
         Wav::header(1, 1, 700, 1, 8, 2097000) + std::string(2097000, '\x80'),
         (2097000ull * 44100 + 699) / 700 * 4},
        {"a data chunk longer than the file",
         Wav::header(1, 1, 44100, 2, 16, 1000000) + std::string(2000, '\0'), 1000 * 4},
        {"IMA ADPCM, two blocks",
         Wav::header(0x11, 1, 44100, 1024, 4, 2048, adpcmFrames) + std::string(2048, '\0'),
         2 * 2036 * 4},
        {"a coding that cannot be sized",
         Wav::header(0x55, 1, 44100, 1, 0, 100) + std::string(100, '\0'), 0},
        {"a rate of zero", Wav::header(1, 1, 0, 2, 16, 100) + std::string(100, '\0'), 0},
        {"no format before the data", std::string("RIFF\x0c\0\0\0WAVEdata\0\0\0\0", 20), 0},
        {"not a WAV file", "OggS" + std::string(100, '\0'), 0},
        {"nothing", "", 0},
    };
    for (const auto& c : cases) {
        const std::vector<char> bytes(c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(cuefile::decodedBytes(bytes, device), c.decoded) << c.name;
    }
}
