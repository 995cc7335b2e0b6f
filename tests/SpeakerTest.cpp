#include "window/Speaker.h"
#include "fakes/TempFolder.h"
#include "fakes/WavFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr SoundCue allCues[] = {SoundCue::StartCue, SoundCue::CorrectCue, SoundCue::WrongCue,
                                SoundCue::PerfectCue, SoundCue::NotPerfectCue};

// Runs each test in a fresh working folder with an oto/ folder, since the cues are found
// relative to the working directory.
class SpeakerTest : public ::testing::Test {
protected:
    SpeakerTest() : previous_(fs::current_path()) {
        fs::create_directory(folder / "oto");
        fs::current_path(folder.path());
    }
    ~SpeakerTest() override {
        fs::current_path(previous_);
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
    static fs::path cue(SoundCue c) { return Speaker::cueFile(c); }
    static void useDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
    // How long the speaker keeps sounding, up to `limit`.
    static Clock::duration soundingFor(const Speaker& speaker, Clock::duration limit = 5s) {
        const auto start = Clock::now();
        while (speaker.sounding() && Clock::now() - start < limit) {
            std::this_thread::sleep_for(5ms);
        }
        return Clock::now() - start;
    }

    TempFolder folder;

private:
    fs::path previous_;
};

} // namespace

TEST_F(SpeakerTest, CueIsDroppedWhileAnotherSoundsAndPlaysAfter) {
    useDriver("dummy");
    Wav::writeTone(cue(SoundCue::StartCue), 1.0, 440);
    Wav::writeTone(cue(SoundCue::CorrectCue), 0.6, 880);
    Speaker speaker;
    speaker.open();
    speaker.waitUntilSettled();
    ASSERT_TRUE(speaker.audioOpen());

    speaker.playCue(SoundCue::StartCue);
    EXPECT_TRUE(speaker.sounding());
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(speaker.sounding()) << "a one-second cue still sounds after 0.3 s";
    speaker.playCue(SoundCue::CorrectCue);
    const auto rest = soundingFor(speaker);
    EXPECT_GT(rest, 300ms);
    EXPECT_LT(rest, 2500ms) << "the dropped cue must not have been queued behind the first";
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(speaker.sounding()) << "the dropped cue is not heard after the first ends";

    speaker.playCue(SoundCue::CorrectCue);
    EXPECT_TRUE(speaker.sounding()) << "a cue after the first has ended plays";
    speaker.stopSound();
    EXPECT_FALSE(speaker.sounding());
}

TEST_F(SpeakerTest, PlayedSamplesReachTheDevice) {
    const fs::path out = folder / "out.raw";
    useDriver("disk");
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    Wav::writeTone(cue(SoundCue::PerfectCue), 0.3, 440);
    {
        Speaker speaker;
        speaker.open();
        speaker.waitUntilSettled();
        ASSERT_TRUE(speaker.audioOpen());
        speaker.playCue(SoundCue::PerfectCue);
        EXPECT_TRUE(speaker.sounding());
        soundingFor(speaker);
    }
    const std::string raw = TempFolder::read(out);
    int loudest = 0;
    for (std::size_t i = 0; i + 1 < raw.size(); i += 2) {
        const auto sample = static_cast<std::int16_t>(static_cast<unsigned char>(raw[i]) |
                                                      static_cast<unsigned char>(raw[i + 1]) << 8);
        loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
    }
    EXPECT_GT(loudest, 8000) << "the tone arrives, not silence (" << raw.size() << " bytes)";
}

TEST_F(SpeakerTest, NothingPlaysWithoutADeviceOrAGoodFile) {
    std::string noise(4096, '\0');
    std::mt19937 engine(7);
    for (char& b : noise) {
        b = static_cast<char>(engine());
    }
    const struct {
        const char* name;
        const char* driver;
        std::optional<std::string> bytes; // none: no file; "tone": a good cue file
    } cases[] = {
        {"no device", "none", "tone"},
        {"missing file", "dummy", std::nullopt},
        {"empty file", "dummy", ""},
        {"random bytes", "dummy", noise},
        {"a header with no samples", "dummy", std::string("RIFF\x04\0\0\0WAVE", 12)},
    };
    for (const auto& c : cases) {
        for (const SoundCue each : allCues) {
            fs::remove(cue(each));
            if (c.bytes == "tone") {
                Wav::writeTone(cue(each), 0.5, 440);
            } else if (c.bytes) {
                TempFolder::write(cue(each), *c.bytes);
            }
        }
        useDriver(c.driver);
        Speaker speaker;
        speaker.open();
        speaker.waitUntilSettled();
        for (const SoundCue each : allCues) {
            const auto start = Clock::now();
            speaker.playCue(each);
            EXPECT_LT(Clock::now() - start, 100ms) << c.name;
            EXPECT_FALSE(speaker.sounding()) << c.name;
        }
        speaker.stopSound();
    }
}

namespace {

long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

// A WAV file of `bytes` that says so in its header: a short tone, then zeros to the end.
void writeHugeWav(const fs::path& path, std::uint32_t bytes) {
    Wav::writeTone(path, 0.01, 440);
    fs::resize_file(path, bytes);
    std::fstream out(path, std::ios::in | std::ios::out | std::ios::binary);
    const auto put32 = [&](std::streamoff at, std::uint32_t v) {
        out.seekp(at);
        for (int i = 0; i < 4; ++i) {
            out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    };
    put32(4, bytes - 8);
    put32(40, bytes - 44);
}

} // namespace

TEST_F(SpeakerTest, EndlessOrHugeCueFilesAreSilentAndCostNoMemory) {
    useDriver("dummy");
    fs::create_symlink("/dev/zero", cue(SoundCue::StartCue));
    ASSERT_EQ(mkfifo(cue(SoundCue::CorrectCue).c_str(), 0666), 0);
    writeHugeWav(cue(SoundCue::WrongCue), 100u << 20);
    writeHugeWav(cue(SoundCue::NotPerfectCue), 3u << 20);
    Wav::writeTone(cue(SoundCue::PerfectCue), 0.3, 440);

    const long before = residentKiB();
    Speaker speaker;
    speaker.open();
    speaker.waitUntilSettled();
    ASSERT_TRUE(speaker.audioOpen());
    EXPECT_LT(residentKiB() - before, 32 * 1024) << "KiB grown while the cues were loaded";
    for (const SoundCue hostile :
         {SoundCue::StartCue, SoundCue::CorrectCue, SoundCue::WrongCue, SoundCue::NotPerfectCue}) {
        speaker.playCue(hostile);
        EXPECT_FALSE(speaker.sounding()) << Speaker::cueFile(hostile);
    }
    speaker.playCue(SoundCue::PerfectCue);
    EXPECT_TRUE(speaker.sounding()) << "a good cue beside them still plays";
    speaker.stopSound();
}
