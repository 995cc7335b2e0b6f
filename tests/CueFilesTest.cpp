#include "fakes/WavFile.h"
#include "window/Speaker.h"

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
