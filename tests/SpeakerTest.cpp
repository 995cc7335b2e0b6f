#include "sound/Speaker.h"
#include "fakes/FakeSoundLibrary.h"
#include "fakes/TempFolder.h"
#include "fakes/WavFile.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

long statusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) {
            return std::stol(line.substr(std::strlen(field)));
        }
    }
    return 0;
}

long residentKiB() {
    return statusKiB("VmRSS:");
}

// The most resident memory since the last resetPeak(): memory taken and given back in between
// counts too.
long peakResidentKiB() {
    return statusKiB("VmHWM:");
}
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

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
        unsetenv("SDL_DISKAUDIODELAY");
    }
    static fs::path cue(SoundCue c) { return Speaker::cueFile(c); }
    static void useDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
    // SDL's disk driver writes what it plays to `file`, afresh at every opening; without a delay
    // it takes buffers as fast as it can.
    static void useDisk(const fs::path& file) {
        useDriver("disk");
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);
    }
    static Speaker& ready(Speaker& speaker) {
        speaker.open();
        speaker.waitUntilSettled();
        return speaker;
    }
    // How long the speaker keeps sounding, the device's closing included, up to `limit`.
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
    ASSERT_TRUE(ready(speaker).audioAvailable());
    const int loaded = speaker.openings();

    speaker.playCue(SoundCue::StartCue);
    EXPECT_TRUE(speaker.sounding());
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(speaker.sounding()) << "a one-second cue still sounds after 0.3 s";
    speaker.playCue(SoundCue::CorrectCue);
    const auto rest = soundingFor(speaker);
    EXPECT_GT(rest, 300ms);
    EXPECT_LT(rest, 2500ms) << "the dropped cue must not have been queued behind the first";
    EXPECT_EQ(speaker.openings(), loaded + 1) << "the dropped cue opened nothing";

    speaker.playCue(SoundCue::CorrectCue);
    EXPECT_TRUE(speaker.sounding()) << "a cue after the first has ended plays";
    for (const auto start = Clock::now(); speaker.openings() == loaded + 1;) {
        ASSERT_LT(Clock::now() - start, 2s) << "the second cue never opened the device";
        std::this_thread::sleep_for(1ms);
    }
    speaker.stopSound();
    EXPECT_LT(soundingFor(speaker), 2s) << "stop ends the cue and closes the device";
    EXPECT_EQ(speaker.openings(), loaded + 2) << "each cue opens the device afresh";
}

TEST_F(SpeakerTest, CueAskedForWhileTheDeviceOpensIsDropped) {
    const fs::path out = folder / "out.raw";
    useDisk(out);
    Wav::writeTone(cue(SoundCue::StartCue), 0.1, 440);
    Wav::writeTone(cue(SoundCue::WrongCue), 0.1, 440);
    Speaker speaker;
    ASSERT_TRUE(ready(speaker).audioAvailable());
    const int loaded = speaker.openings();
    // The second comes before the speaker's thread has even begun to open the device.
    speaker.playCue(SoundCue::StartCue);
    speaker.playCue(SoundCue::WrongCue);
    soundingFor(speaker);
    EXPECT_EQ(speaker.openings(), loaded + 1);
}

// The cue is begun by the mixer at the start of the first buffer it mixes, never part-way into a
// buffer by a thread racing the device. What comes before that buffer is SDL's own: while the
// device is still opening, paused, SDL writes silence, one buffer on SDL 2.26 and up to some
// hundreds on SDL 2.32, whose disk driver takes them as fast as it can. So at every opening the
// cue begins exactly at a buffer's start and sounds whole from there.
TEST_F(SpeakerTest, CueStartsAtTheDevicesFirstMixedBufferAtEveryOpening) {
    const fs::path out = folder / "out.raw";
    useDisk(out);
    constexpr double toneSeconds = 0.05;
    Wav::writeTone(cue(SoundCue::CorrectCue), toneSeconds, 440);
    Speaker speaker;
    ASSERT_TRUE(ready(speaker).audioAvailable());
    // 1024 frames of 16-bit stereo.
    constexpr std::size_t frameBytes = 2 * 2;
    constexpr std::size_t bufferBytes = 1024 * frameBytes;
    const auto toneBytes = static_cast<std::size_t>(toneSeconds * 44100) * frameBytes;
    for (int opening = 0; opening < 30; ++opening) {
        speaker.playCue(SoundCue::CorrectCue);
        soundingFor(speaker);
        const std::string raw = TempFolder::read(out);
        const std::size_t first = raw.find_first_not_of('\0');
        ASSERT_NE(first, std::string::npos) << "opening " << opening;
        // The tone's first sample is zero; the second is not.
        EXPECT_EQ(first % bufferBytes, frameBytes)
            << "opening " << opening << ": not at a buffer's start";
        const std::size_t last = raw.find_last_not_of('\0');
        EXPECT_GE(last - first + 2 * frameBytes, toneBytes - 2 * frameBytes)
            << "opening " << opening << ": the tone is cut";
        EXPECT_LE(last - first, toneBytes) << "opening " << opening << ": the tone has a gap";
    }
}

// Each opening costs some 50 ms, as SDL lets two buffers drain when a device closes; the
// thousands of openings are left to the benchmarks' soak.
TEST_F(SpeakerTest, HundredsOfOpeningsNeitherLeakNorGrow) {
    useDisk(folder / "out.raw");
    Wav::writeTone(cue(SoundCue::CorrectCue), 0.01, 440);
    Speaker speaker;
    ASSERT_TRUE(ready(speaker).audioAvailable());
    const auto play = [&speaker](int times) {
        for (int i = 0; i < times; ++i) {
            speaker.playCue(SoundCue::CorrectCue);
            soundingFor(speaker);
        }
    };
    play(50);
    [[maybe_unused]] const long before = residentKiB();
    play(250);
    EXPECT_GE(speaker.openings(), 301);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // The sanitizers hold freed memory back and keep histories of their own, so there
    // LeakSanitizer alone has the say.
    EXPECT_LT(residentKiB() - before, 256) << "KiB grown over 250 openings";
#endif
}

TEST_F(SpeakerTest, PlayedSamplesReachTheDevice) {
    const fs::path out = folder / "out.raw";
    useDisk(out);
    Wav::writeTone(cue(SoundCue::PerfectCue), 0.3, 440);
    {
        Speaker speaker;
        ASSERT_TRUE(ready(speaker).audioAvailable());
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
        ready(speaker);
        const int loaded = speaker.openings();
        for (const SoundCue each : allCues) {
            const auto start = Clock::now();
            speaker.playCue(each);
            EXPECT_LT(Clock::now() - start, 100ms) << c.name;
            soundingFor(speaker);
        }
        speaker.stopSound();
        EXPECT_EQ(speaker.openings(), loaded) << c.name << ": no cue opened the device";
    }
}

namespace {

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
    ASSERT_TRUE(ready(speaker).audioAvailable());
    EXPECT_LT(residentKiB() - before, 32 * 1024) << "KiB grown while the cues were loaded";
    const int loaded = speaker.openings();
    for (const SoundCue hostile :
         {SoundCue::StartCue, SoundCue::CorrectCue, SoundCue::WrongCue, SoundCue::NotPerfectCue}) {
        speaker.playCue(hostile);
        soundingFor(speaker);
        EXPECT_EQ(speaker.openings(), loaded) << Speaker::cueFile(hostile) << " opened the device";
    }
    speaker.playCue(SoundCue::PerfectCue);
    EXPECT_TRUE(speaker.sounding()) << "a good cue beside them still plays";
    speaker.stopSound();
}

// 2 MiB of 8-bit mono at 700 Hz is within the file's bound but would take about a gigabyte once
// converted for the device; it is refused from its header, before any of it is decoded.
TEST_F(SpeakerTest, LowRateCueIsRefusedBeforeItIsDecoded) {
    useDriver("dummy");
    constexpr std::uint32_t samples = 2 * 1024 * 1024 - 64;
    TempFolder::write(cue(SoundCue::WrongCue),
                      Wav::header(1, 1, 700, 1, 8, samples) + std::string(samples, '\x80'));
    Wav::writeTone(cue(SoundCue::CorrectCue), 0.3, 440);

    resetPeak();
    const long before = peakResidentKiB();
    Speaker speaker;
    ASSERT_TRUE(ready(speaker).audioAvailable());
    EXPECT_LT(peakResidentKiB() - before, 32 * 1024) << "KiB taken while the cues were loaded";
    const int loaded = speaker.openings();
    speaker.playCue(SoundCue::WrongCue);
    soundingFor(speaker);
    EXPECT_EQ(speaker.openings(), loaded) << "the low-rate cue opened the device";
    speaker.playCue(SoundCue::CorrectCue);
    EXPECT_TRUE(speaker.sounding()) << "a good cue beside it still plays";
    speaker.stopSound();
}

namespace {

// A sound server that takes the connection and then says nothing, as a hung one does; the
// speaker's pulseaudio driver is pointed at it. Its socket closes at `letGo()`.
class HungServer {
public:
    explicit HungServer(const fs::path& socketPath)
        : socket_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
        listening_ = socket_ >= 0 &&
                     ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     ::listen(socket_, 4) == 0;
        setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
        setenv("PULSE_SERVER", ("unix:" + socketPath.string()).c_str(), 1);
    }
    ~HungServer() { unsetenv("PULSE_SERVER"); }
    HungServer(const HungServer&) = delete;
    HungServer& operator=(const HungServer&) = delete;
    bool listening() const { return listening_; }
    // The connections it never accepted are reset.
    void letGo() {
        ::close(socket_);
        socket_ = -1;
    }

private:
    int socket_;
    bool listening_ = false;
};

} // namespace

TEST_F(SpeakerTest, ServerThatNeverAnswersHoldsUpNothing) {
    HungServer server(folder / "pulse");
    ASSERT_TRUE(server.listening());
    Wav::writeTone(cue(SoundCue::StartCue), 0.3, 440);

    const auto start = Clock::now();
    {
        Speaker speaker;
        speaker.open();
        std::this_thread::sleep_for(200ms);
        speaker.playCue(SoundCue::StartCue);
        speaker.stopSound();
        EXPECT_FALSE(speaker.sounding());
        EXPECT_FALSE(speaker.audioAvailable());
    }
    EXPECT_LT(Clock::now() - start, 2s) << "not one call waited for the server";
    // The speaker's thread stays stuck with the server, so the socket is left open for it.
}

// The first speaker's thread is left inside SDL, waiting on the server; a speaker made then must
// neither crash in SDL beside it nor hold anything up, and plays once the first is done.
TEST_F(SpeakerTest, SpeakerMadeAfterOneLeftAHungServerPlaysOnceTheServerLetsGo) {
    Wav::writeTone(cue(SoundCue::StartCue), 0.3, 440);
    std::optional<HungServer> server(std::in_place, folder / "pulse");
    ASSERT_TRUE(server->listening());
    {
        Speaker abandoned;
        abandoned.open();
        std::this_thread::sleep_for(200ms);
    }
    useDriver("dummy");
    Speaker speaker;
    speaker.open();
    speaker.playCue(SoundCue::StartCue);
    EXPECT_FALSE(speaker.sounding()) << "a speaker waiting its turn is silent";
    server->letGo();
    speaker.waitUntilSettled();
    ASSERT_TRUE(speaker.audioAvailable());
    speaker.playCue(SoundCue::StartCue);
    EXPECT_TRUE(speaker.sounding());
    speaker.stopSound();
    EXPECT_LT(soundingFor(speaker), 2s);
}

// With the fake library the device opens only when the test lets it.
TEST_F(SpeakerTest, CueStoppedWhileTheDeviceOpensIsNeverHeard) {
    Wav::writeTone(cue(SoundCue::StartCue), 0.3, 440);
    Wav::writeTone(cue(SoundCue::CorrectCue), 0.3, 440);
    fakesound::reset();
    Speaker speaker(fakesound::load);
    ASSERT_TRUE(ready(speaker).audioAvailable());
    const fakesound::Counts loaded = fakesound::counts();

    fakesound::hold();
    speaker.playCue(SoundCue::StartCue);
    fakesound::waitForOpeningsBegun(loaded.openingsBegun + 1);
    speaker.stopSound();
    EXPECT_TRUE(speaker.sounding()) << "the device is still opening";
    fakesound::release();
    EXPECT_LT(soundingFor(speaker), 2s);
    fakesound::Counts now = fakesound::counts();
    EXPECT_EQ(now.plays, 0) << "the stopped cue was begun in the first buffer";
    EXPECT_EQ(now.openings, loaded.openings + 1);
    EXPECT_EQ(now.closes, now.openings) << "the device was left open";

    speaker.playCue(SoundCue::CorrectCue);
    for (const auto start = Clock::now(); fakesound::counts().plays == 0;) {
        ASSERT_LT(Clock::now() - start, 2s) << "the next cue never began";
        std::this_thread::sleep_for(1ms);
    }
    speaker.stopSound();
    EXPECT_LT(soundingFor(speaker), 2s);
    now = fakesound::counts();
    EXPECT_EQ(now.plays, 1);
    EXPECT_EQ(now.closes, now.openings);
}

// One speaker's thread at a time is inside the library, however often speakers are made and
// dropped, even while one is stuck opening its device.
TEST_F(SpeakerTest, SpeakersTakeTheLibraryInTurn) {
    Wav::writeTone(cue(SoundCue::StartCue), 0.3, 440);
    fakesound::reset();
    fakesound::hold();
    auto stuck = std::make_unique<Speaker>(fakesound::load);
    stuck->open();
    fakesound::waitForOpeningsBegun(1);
    stuck.reset();
    // Made and dropped while the first is stuck; they never get the library.
    for (int i = 0; i < 20; ++i) {
        Speaker(fakesound::load).open();
    }
    Speaker next(fakesound::load);
    next.open();
    // Time for a speaker that did not wait its turn to enter the library.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(fakesound::counts().openingsBegun, 1);
    EXPECT_FALSE(next.audioAvailable());
    fakesound::release();
    next.waitUntilSettled();
    EXPECT_TRUE(next.audioAvailable());
    EXPECT_EQ(fakesound::counts().mostInside, 1) << "two speakers were in SDL at once";
}

// Where the process has no descriptor left, the speaker has no way to wake its thread: it is
// silent and there is nothing to wait for.
TEST_F(SpeakerTest, SpeakerWithoutADescriptorIsSilent) {
#ifdef __SANITIZE_ADDRESS__
    // The sanitizers' own checks of memory write through a pipe, and would fail for want of one.
    GTEST_SKIP() << "needs descriptors the sanitizers take for themselves";
#endif
    Wav::writeTone(cue(SoundCue::StartCue), 0.3, 440);
    fakesound::reset();
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    const int lowestFree = ::dup(0);
    ASSERT_GE(lowestFree, 0);
    ::close(lowestFree);
    rlimit none = limit;
    none.rlim_cur = static_cast<rlim_t>(lowestFree);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
    auto speaker = std::make_unique<Speaker>(fakesound::load);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);

    speaker->open();
    speaker->waitUntilSettled();
    EXPECT_FALSE(speaker->audioAvailable());
    speaker->playCue(SoundCue::StartCue);
    EXPECT_FALSE(speaker->sounding());
    speaker.reset();
    EXPECT_EQ(fakesound::counts().openingsBegun, 0) << "a thread was started";
}
