#include "sound/Speaker.h"
#include "fakes/PrivatePulse.h"
#include "fakes/TempFolder.h"
#include "fakes/WavFile.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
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
#include <vector>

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

// Where a test's cues go: a private PulseAudio daemon, ALSA's null device with ALSA's file
// plugin keeping what it was given, or nowhere at all.
enum class Where { Server, Alsa, Nowhere };

const char* nameOf(Where where) {
    switch (where) {
    case Where::Server:
        return "PulseAudio";
    case Where::Alsa:
        return "ALSA";
    case Where::Nowhere:
        return "no output";
    }
    return "";
}

// A stretch of sound in a recording: from its first sample that is not silence to its last,
// parted from the next by at least a few milliseconds of silence.
struct Sound {
    std::size_t first;
    std::size_t last;
    std::size_t length() const { return last - first + 1; }
};

std::vector<Sound> soundsIn(const std::vector<std::int16_t>& samples) {
    constexpr std::size_t gap = 200;
    std::vector<Sound> sounds;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (samples[i] == 0) {
            continue;
        }
        if (!sounds.empty() && i - sounds.back().last <= gap) {
            sounds.back().last = i;
        } else {
            sounds.push_back({i, i});
        }
    }
    return sounds;
}

// How many samples of `tone` differ from what was heard, the tone's first sample (silence) lying
// just before `heard`.
std::size_t differences(const std::vector<std::int16_t>& recording, const Sound& heard,
                        const std::vector<std::int16_t>& tone) {
    const std::size_t start = heard.first - 1;
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < tone.size(); ++i) {
        const int got = start + i < recording.size() ? recording[start + i] : 0;
        wrong += std::abs(got - tone[i]) > 1;
    }
    return wrong;
}

// Whether `heard` holds one sound only, and that is `tone` sample for sample, whole.
testing::AssertionResult onlyWhole(const std::vector<std::int16_t>& heard,
                                   const std::vector<std::int16_t>& tone) {
    const std::vector<Sound> sounds = soundsIn(heard);
    if (sounds.size() != 1) {
        return testing::AssertionFailure() << sounds.size() << " sounds heard, not one";
    }
    if (differences(heard, sounds[0], tone) != 0 || sounds[0].length() != tone.size() - 1) {
        return testing::AssertionFailure() << "the cue is not whole";
    }
    return testing::AssertionSuccess();
}

// Runs each test in a fresh working folder with an oto/ folder, since the cues are found
// relative to the working directory, and with a home, a runtime folder and a sound set-up of
// its own: no sound server and no ALSA device until the test names one.
class SpeakerTest : public ::testing::Test {
protected:
    SpeakerTest() : previous_(fs::current_path()) {
        fs::create_directories(folder / "oto");
        fs::create_directories(folder / "home/runtime");
        setenv("HOME", (folder / "home").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (folder / "home/runtime").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder / "home/config").c_str(), 1);
        fs::current_path(folder.path());
        useNoServer();
        useAlsaConfig("# no devices at all\n");
    }
    ~SpeakerTest() override {
        fs::current_path(previous_);
        unsetenv("PULSE_SERVER");
        unsetenv("ALSA_CONFIG_PATH");
    }
    static fs::path cue(SoundCue c) { return Speaker::cueFile(c); }
    static std::vector<std::int16_t> samplesOf(SoundCue c) { return Wav::read(cue(c)).samples; }

    void useNoServer() {
        setenv("PULSE_SERVER", ("unix:" + (folder / "no-server").string()).c_str(), 1);
    }
    // In place of the system's whole ALSA configuration.
    void useAlsaConfig(const std::string& config) {
        const fs::path file = folder / ("alsa-" + std::to_string(++alsaConfigs_) + ".conf");
        TempFolder::write(file, config);
        setenv("ALSA_CONFIG_PATH", file.c_str(), 1);
    }
    // ALSA's default device discards what it is given, and its file plugin appends a copy of it
    // to alsaFile().
    void useAlsaNull() {
        useAlsaConfig("pcm.!default {\n  type file\n  slave { pcm { type null } }\n  file \"" +
                      alsaFile().string() + "\"\n  format \"raw\"\n  truncate false\n}\n");
    }
    fs::path alsaFile() const { return folder / "alsa.raw"; }
    std::vector<std::int16_t> alsaHeard() const {
        const std::string raw = TempFolder::read(alsaFile());
        std::vector<std::int16_t> samples(raw.size() / 2);
        if (!samples.empty()) {
            std::memcpy(samples.data(), raw.data(), samples.size() * 2);
        }
        return samples;
    }

    // Points the speakers made from now on at `where`, starting the server for Where::Server;
    // false where it cannot start.
    bool use(Where where) {
        useNoServer();
        useAlsaConfig("# no devices at all\n");
        if (where == Where::Server) {
            if (!pulse_) {
                pulse_ = std::make_unique<PrivatePulse>();
            }
            if (!pulse_->ready()) {
                return false;
            }
            setenv("PULSE_SERVER", pulse_->server().c_str(), 1);
        } else if (where == Where::Alsa) {
            useAlsaNull();
        }
        return true;
    }
    std::string whyNoServer() const { return pulse_ ? pulse_->whyNot() : std::string(); }
    // Ends the server; the next use(Where::Server) starts another.
    void restartServer() { pulse_.reset(); }
    // The server use(Where::Server) started.
    PrivatePulse& server() { return *pulse_; }

    // What the output under test hears from now until heard(). ALSA's file plugin writes each
    // opening's samples afresh, so they are gathered after every cue.
    class Listener {
    public:
        Listener(SpeakerTest& test, Where where) : test_(test), where_(where) {
            if (where == Where::Server) {
                recording_.emplace(*test.pulse_, test.folder / "monitor.raw");
            }
            fs::remove(test.alsaFile());
        }
        bool listening() { return where_ != Where::Server || recording_->recording(); }
        // Samples the server has recorded so far, as a place in what heard() gives.
        std::size_t now() const { return recording_ ? recording_->samplesSoFar() : 0; }
        // Waits until `speaker` no longer sounds, up to `limit`; how long that took.
        Clock::duration untilQuiet(const Speaker& speaker, Clock::duration limit = 3s) {
            const Clock::duration took = soundingFor(speaker, limit);
            if (where_ == Where::Alsa) {
                const std::vector<std::int16_t> more = test_.alsaHeard();
                gathered_.insert(gathered_.end(), more.begin(), more.end());
                // Silence between two openings, as between two cues on a server.
                gathered_.insert(gathered_.end(), 1000, 0);
                fs::remove(test_.alsaFile());
            }
            return took;
        }
        // A place in what heard() gives, after everything asked for so far has been heard: on a
        // server, once what it still holds has reached the monitor.
        std::size_t place() {
            if (where_ == Where::Alsa) {
                return gathered_.size();
            }
            std::this_thread::sleep_for(300ms);
            return now();
        }
        // What the server has recorded so far, the recording going on.
        std::vector<std::int16_t> heardSoFar() const { return recording_->soFar(); }
        std::vector<std::int16_t> heard() {
            if (where_ == Where::Server) {
                // What the server still holds reaches the monitor within its latency.
                std::this_thread::sleep_for(300ms);
                return recording_->stop();
            }
            return gathered_;
        }

    private:
        SpeakerTest& test_;
        Where where_;
        std::optional<PrivatePulse::Recording> recording_;
        std::vector<std::int16_t> gathered_;
    };

    static Speaker& ready(Speaker& speaker) {
        speaker.open();
        speaker.waitUntilSettled();
        return speaker;
    }
    // How long the speaker keeps sounding, up to `limit`.
    static Clock::duration soundingFor(const Speaker& speaker, Clock::duration limit = 5s) {
        const auto start = Clock::now();
        while (speaker.sounding() && Clock::now() - start < limit) {
            std::this_thread::sleep_for(2ms);
        }
        return Clock::now() - start;
    }

    // Kills the settled speaker's server and starts it again on its socket, frozen, so that what
    // the speaker does next it does while it connects again; with a listener at the new
    // server's monitor. Nothing where a step fails.
    std::unique_ptr<Listener> restartFrozen(Speaker& speaker) {
        if (!ready(speaker).audioAvailable()) {
            return nullptr;
        }
        server().kill();
        if (!server().restart()) {
            return nullptr;
        }
        auto listener = std::make_unique<Listener>(*this, Where::Server);
        if (!listener->listening()) {
            return nullptr;
        }
        server().freeze();
        return listener;
    }

    // Whether `done` comes true within `limit`, looked at every few milliseconds.
    template <typename Done> static bool eventually(Done done, Clock::duration limit = 5s) {
        for (const auto start = Clock::now(); Clock::now() - start < limit;) {
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(5ms);
        }
        return done();
    }

    TempFolder folder;

private:
    fs::path previous_;
    int alsaConfigs_ = 0;
    std::unique_ptr<PrivatePulse> pulse_;
};

#define SKIP_WITHOUT(where)                                                                        \
    if (!use(where)) {                                                                             \
        GTEST_SKIP() << "no private PulseAudio daemon: " << whyNoServer();                         \
    }

} // namespace

// Each cue is heard whole, sample for sample, from its first to its last; one asked for while
// another sounds is dropped, and one asked for after it has ended plays. On the server the cue
// begins promptly (the bound is loose: it tells a stream made ahead from none, not a fast
// machine from a slow one).
TEST_F(SpeakerTest, EveryOutputPlaysEachCueWholeAndDropsOneAskedForDuringAnother) {
    // Longer than one block of the server library's pool (64 KiB) and than one part of ALSA's
    // reads (16 KiB), so that the cue is read from its file and sent in several.
    Wav::writeTone(cue(SoundCue::StartCue), 1.0, 440);
    Wav::writeTone(cue(SoundCue::CorrectCue), 0.1, 880);
    const std::vector<std::int16_t> start = samplesOf(SoundCue::StartCue);
    const std::vector<std::int16_t> correct = samplesOf(SoundCue::CorrectCue);
    const struct {
        Where where;
        Speaker::Output output;
    } rows[] = {
        {Where::Server, Speaker::Output::Server},
        {Where::Alsa, Speaker::Output::Alsa},
        {Where::Nowhere, Speaker::Output::None},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(nameOf(row.where));
        if (!use(row.where)) {
            GTEST_SKIP() << "no private PulseAudio daemon: " << whyNoServer();
        }
        // The speaker's thread holds the first cue until the second has been asked for, as ALSA's
        // null device would play the first before the test could ask.
        std::atomic<bool> secondAsked{false};
        Speaker speaker(Speaker::Options{.requestTaken = [&] {
            for (int i = 0; i < 1000 && !secondAsked; ++i) {
                std::this_thread::sleep_for(1ms);
            }
        }});
        ready(speaker);
        EXPECT_EQ(speaker.output(), row.output);
        if (row.where == Where::Nowhere) {
            EXPECT_FALSE(speaker.audioAvailable());
            for (const SoundCue each : allCues) {
                const auto asked = Clock::now();
                speaker.playCue(each);
                EXPECT_FALSE(speaker.sounding());
                EXPECT_LT(Clock::now() - asked, 100ms);
            }
            speaker.stopSound();
            continue;
        }
        ASSERT_TRUE(speaker.audioAvailable());
        Listener listener(*this, row.where);
        ASSERT_TRUE(listener.listening()) << "the monitor is not recording";
        const std::size_t asked = listener.now();
        speaker.playCue(SoundCue::StartCue);
        EXPECT_TRUE(speaker.sounding());
        speaker.playCue(SoundCue::CorrectCue);
        secondAsked = true;
        if (row.where == Where::Server) {
            // The server plays in real time: the start cue still sounds.
            std::this_thread::sleep_for(150ms);
            EXPECT_TRUE(speaker.sounding()) << "a 1 s cue still sounds after 0.15 s";
            speaker.playCue(SoundCue::CorrectCue);
        }
        EXPECT_LT(listener.untilQuiet(speaker), 3s);
        speaker.playCue(SoundCue::CorrectCue);
        EXPECT_LT(listener.untilQuiet(speaker), 3s);

        const std::vector<std::int16_t> heard = listener.heard();
        const std::vector<Sound> sounds = soundsIn(heard);
        ASSERT_EQ(sounds.size(), 2u) << "the start cue, then the correct cue only";
        EXPECT_EQ(differences(heard, sounds[0], start), 0u) << "the start cue is not whole";
        EXPECT_EQ(differences(heard, sounds[1], correct), 0u) << "the correct cue is not whole";
        EXPECT_EQ(sounds[0].length(), start.size() - 1);
        EXPECT_EQ(sounds[1].length(), correct.size() - 1);
        if (row.where == Where::Server) {
            EXPECT_LT(sounds[0].first - asked, 44100u / 2) << "samples from request to sound";
        }
    }
}

// A cue file written over in place while the game runs (a sound of one's own saved over ours)
// plays only while its header says what it said when the game started: one of another format,
// or cut short to its header, is never heard, and one of the same format plays as it is now.
TEST_F(SpeakerTest, CueWrittenOverInPlaceIsNeverHeardInAnotherFormat) {
    for (const Where where : {Where::Server, Where::Alsa}) {
        SCOPED_TRACE(nameOf(where));
        SKIP_WITHOUT(where);
        Wav::writeTone(cue(SoundCue::StartCue), 0.3, 440);
        Wav::writeTone(cue(SoundCue::CorrectCue), 0.1, 880);
        Wav::writeTone(cue(SoundCue::WrongCue), 0.2, 330);
        Speaker speaker;
        ASSERT_TRUE(ready(speaker).audioAvailable());

        // 8-bit at 8 kHz, whose bytes played as the 16-bit samples of before would be loud.
        TempFolder::write(cue(SoundCue::StartCue),
                          Wav::header(1, 1, 8000, 1, 8, 2400) + std::string(2400, '\xF0'));
        Wav::writeTone(cue(SoundCue::CorrectCue), 0.1, 660);
        const std::vector<std::int16_t> rewritten = samplesOf(SoundCue::CorrectCue);
        fs::resize_file(cue(SoundCue::WrongCue), 44);

        Listener listener(*this, where);
        ASSERT_TRUE(listener.listening()) << "the monitor is not recording";
        for (const SoundCue each : {SoundCue::StartCue, SoundCue::WrongCue, SoundCue::CorrectCue}) {
            speaker.playCue(each);
            EXPECT_LT(listener.untilQuiet(speaker), 3s);
        }
        const std::vector<std::int16_t> heard = listener.heard();
        const std::vector<Sound> sounds = soundsIn(heard);
        ASSERT_EQ(sounds.size(), 1u) << "only the cue written over in its own format";
        EXPECT_EQ(differences(heard, sounds[0], rewritten), 0u) << "as its file is now";
        EXPECT_EQ(sounds[0].length(), rewritten.size() - 1);
    }
}

// A stop that comes before the cue has begun, whether before the speaker's thread took the
// request or just after it did, is never heard; a stop while a cue sounds ends it at once; and
// the next cue plays whole.
TEST_F(SpeakerTest, CueStoppedBeforeItBeginsIsNeverHeard) {
    Wav::writeTone(cue(SoundCue::StartCue), 2.0, 440);
    Wav::writeTone(cue(SoundCue::CorrectCue), 0.1, 880);
    const std::vector<std::int16_t> start = samplesOf(SoundCue::StartCue);
    const std::vector<std::int16_t> correct = samplesOf(SoundCue::CorrectCue);
    for (const Where where : {Where::Server, Where::Alsa}) {
        SCOPED_TRACE(nameOf(where));
        SKIP_WITHOUT(where);
        Speaker* self = nullptr;
        std::atomic<bool> stopWhenTaken{false};
        Speaker speaker(Speaker::Options{.requestTaken = [&] {
            if (stopWhenTaken.exchange(false)) {
                self->stopSound();
            }
        }});
        self = &speaker;
        ASSERT_TRUE(ready(speaker).audioAvailable());
        Listener listener(*this, where);
        ASSERT_TRUE(listener.listening()) << "the monitor is not recording";

        // Stopped between the speaker's thread taking the request and beginning the cue.
        stopWhenTaken = true;
        speaker.playCue(SoundCue::StartCue);
        EXPECT_LT(listener.untilQuiet(speaker), 2s);
        EXPECT_FALSE(stopWhenTaken) << "the request was never taken";
        const std::size_t beforePairs = listener.place();
        // Stopped as soon as asked for, wherever that lands: before the speaker's thread has
        // seen the request, as it takes it, or (on a busy machine) once the cue has begun, when
        // a piece of it may be heard. The speaker stays usable whichever.
        for (int i = 0; i < 20; ++i) {
            speaker.playCue(SoundCue::StartCue);
            speaker.stopSound();
            EXPECT_LT(listener.untilQuiet(speaker), 2s);
        }
        const std::size_t afterPairs = listener.place();
        if (where == Where::Server) {
            // Stopped while it sounds.
            speaker.playCue(SoundCue::StartCue);
            std::this_thread::sleep_for(300ms);
            speaker.stopSound();
            EXPECT_LT(listener.untilQuiet(speaker), 500ms) << "the stop ends the cue at once";
            // Apart from the next cue, which would begin at once.
            std::this_thread::sleep_for(100ms);
        }
        speaker.playCue(SoundCue::CorrectCue);
        EXPECT_LT(listener.untilQuiet(speaker), 2s);

        const std::vector<std::int16_t> all = listener.heard();
        ASSERT_GE(all.size(), afterPairs);
        EXPECT_TRUE(
            soundsIn({all.begin(), all.begin() + static_cast<std::ptrdiff_t>(beforePairs)}).empty())
            << "the cue stopped as its request was taken was heard";
        const std::vector<std::int16_t> heard(all.begin() + static_cast<std::ptrdiff_t>(afterPairs),
                                              all.end());
        const std::vector<Sound> sounds = soundsIn(heard);
        if (where == Where::Server) {
            ASSERT_EQ(sounds.size(), 2u) << "the start cue cut short, then the correct cue only";
            EXPECT_LT(sounds[0].length(), start.size() / 2) << "the stop did not end the cue";
            EXPECT_GT(sounds[0].length(), 44100u / 10);
        } else {
            ASSERT_EQ(sounds.size(), 1u) << "the correct cue only";
        }
        EXPECT_EQ(differences(heard, sounds.back(), correct), 0u) << "the correct cue is not whole";
    }
}

// Two speakers in one process each keep their own connection: both play, neither harms the
// other, and each ends on its own.
TEST_F(SpeakerTest, TwoSpeakersInOneProcessBothPlay) {
    SKIP_WITHOUT(Where::Server);
    Wav::writeTone(cue(SoundCue::StartCue), 0.3, 440);
    Wav::writeTone(cue(SoundCue::WrongCue), 0.3, 440);
    Listener listener(*this, Where::Server);
    ASSERT_TRUE(listener.listening());
    auto first = std::make_unique<Speaker>();
    Speaker second;
    ASSERT_TRUE(ready(*first).audioAvailable());
    ASSERT_TRUE(ready(second).audioAvailable());
    first->playCue(SoundCue::StartCue);
    second.playCue(SoundCue::WrongCue);
    EXPECT_TRUE(first->sounding());
    EXPECT_TRUE(second.sounding());
    first.reset();
    EXPECT_LT(soundingFor(second), 2s);
    const std::vector<Sound> sounds = soundsIn(listener.heard());
    ASSERT_FALSE(sounds.empty());
    EXPECT_GE(sounds.back().last - sounds.front().first, 44100u * 3 / 10 - 2)
        << "the second speaker's cue was not heard whole beside the first";
}

// A server that goes away and comes back at another address: the cues are heard again there.
TEST_F(SpeakerTest, ServerThatComesBackIsHeardAgain) {
    SKIP_WITHOUT(Where::Server);
    Wav::writeTone(cue(SoundCue::CorrectCue), 0.1, 880);
    Speaker speaker;
    ASSERT_TRUE(ready(speaker).audioAvailable());
    restartServer();
    ASSERT_TRUE(use(Where::Server)) << whyNoServer();
    Listener listener(*this, Where::Server);
    ASSERT_TRUE(listener.listening());
    bool heard = false;
    for (const auto start = Clock::now(); !heard && Clock::now() - start < 5s;) {
        speaker.playCue(SoundCue::CorrectCue);
        listener.untilQuiet(speaker);
        std::this_thread::sleep_for(200ms);
        heard = listener.now() > 0 && !soundsIn(listener.heardSoFar()).empty();
    }
    EXPECT_TRUE(heard) << "no cue was heard on the server that came back";
    EXPECT_EQ(speaker.output(), Speaker::Output::Server);
}

// A server killed (as by a crash, or the desktop restarting it) is tried again at later cues,
// whether it went while a cue sounded or while the game waited: a cue asked for while it is down
// is dropped at once, and the first cue asked for once it is back on its socket is heard whole.
TEST_F(SpeakerTest, ServerKilledIsTriedAgainAtLaterCuesAndHeardOnceItIsBack) {
    SKIP_WITHOUT(Where::Server);
    Wav::writeTone(cue(SoundCue::StartCue), 1.0, 440);
    Wav::writeTone(cue(SoundCue::CorrectCue), 0.3, 880);
    const std::vector<std::int16_t> correct = samplesOf(SoundCue::CorrectCue);
    for (const bool whileSounding : {true, false}) {
        SCOPED_TRACE(whileSounding ? "killed while a cue sounds" : "killed while waiting");
        // However slowly this machine connects again, the cue waits for it.
        Speaker speaker(Speaker::Options{.requestTaken = nullptr, .lateAfter = 20s});
        ASSERT_TRUE(ready(speaker).audioAvailable());
        if (whileSounding) {
            speaker.playCue(SoundCue::StartCue);
            std::this_thread::sleep_for(100ms);
            ASSERT_TRUE(speaker.sounding());
        }
        server().kill();
        EXPECT_TRUE(eventually([&] { return !speaker.sounding(); }))
            << "the cue of a killed server sounds on";

        speaker.playCue(SoundCue::CorrectCue);
        EXPECT_TRUE(eventually([&] { return !speaker.sounding(); }))
            << "a cue asked for while the server is down was not dropped";

        ASSERT_TRUE(server().restart()) << whyNoServer();
        Listener listener(*this, Where::Server);
        ASSERT_TRUE(listener.listening()) << "the monitor is not recording";
        speaker.playCue(SoundCue::CorrectCue);
        EXPECT_TRUE(speaker.sounding()) << "the speaker gave up on the server";
        EXPECT_LT(listener.untilQuiet(speaker), 3s);
        EXPECT_TRUE(onlyWhole(listener.heard(), correct))
            << "the cue asked for once the server was back";
        EXPECT_EQ(speaker.output(), Speaker::Output::Server);
    }
}

// While the speaker connects again to a server come back (held here by freezing the server),
// the cue that set it connecting waits for the connection: a stop takes it back, a cue asked
// for beside it is dropped, and a cue asked for after the stop is heard whole once the server
// answers.
TEST_F(SpeakerTest, CueAskedForWhileTheSpeakerReconnects) {
    SKIP_WITHOUT(Where::Server);
    Wav::writeTone(cue(SoundCue::StartCue), 0.3, 440);
    Wav::writeTone(cue(SoundCue::CorrectCue), 0.2, 880);
    const std::vector<std::int16_t> correct = samplesOf(SoundCue::CorrectCue);
    std::atomic<int> taken{0};
    Speaker speaker(Speaker::Options{.requestTaken = [&] { ++taken; }, .lateAfter = 20s});
    const std::unique_ptr<Listener> listener = restartFrozen(speaker);
    ASSERT_TRUE(listener) << "the server did not start again, or its monitor: " << whyNoServer();

    speaker.playCue(SoundCue::StartCue);
    ASSERT_TRUE(eventually([&] { return taken == 1; })) << "the request was never taken";
    speaker.playCue(SoundCue::CorrectCue);
    speaker.stopSound();
    EXPECT_TRUE(eventually([&] { return !speaker.sounding(); }))
        << "a stop while the speaker connects did not take the cue back";
    speaker.playCue(SoundCue::CorrectCue);
    ASSERT_TRUE(eventually([&] { return taken == 2; })) << "the second request was never taken";
    EXPECT_TRUE(speaker.sounding()) << "the cue was dropped before the server could answer";
    server().thaw();

    EXPECT_LT(listener->untilQuiet(speaker), 3s);
    EXPECT_TRUE(onlyWhole(listener->heard(), correct)) << "only the cue asked for after the stop";
    EXPECT_EQ(taken, 2) << "the cue asked for beside the waiting one was taken";
}

// A cue whose connection cannot be made in time (a server that takes it and then says nothing)
// is dropped, never heard late, and the next cue, once the server answers, is heard.
TEST_F(SpeakerTest, CueThatCannotBeginInTimeIsDroppedNotHeardLate) {
    SKIP_WITHOUT(Where::Server);
    Wav::writeTone(cue(SoundCue::StartCue), 0.3, 440);
    Wav::writeTone(cue(SoundCue::CorrectCue), 0.2, 880);
    const std::vector<std::int16_t> start = samplesOf(SoundCue::StartCue);
    Speaker speaker(Speaker::Options{.requestTaken = nullptr, .lateAfter = 200ms});
    const std::unique_ptr<Listener> listener = restartFrozen(speaker);
    ASSERT_TRUE(listener) << "the server did not start again, or its monitor: " << whyNoServer();

    speaker.playCue(SoundCue::CorrectCue);
    EXPECT_TRUE(eventually([&] { return !speaker.sounding(); }))
        << "a cue that could not begin was never dropped";
    server().thaw();
    // Connected, with a stream made ahead for each cue.
    ASSERT_TRUE(eventually([&] { return server().streams().size() == 2; }));
    speaker.playCue(SoundCue::StartCue);
    EXPECT_LT(listener->untilQuiet(speaker), 3s);
    EXPECT_TRUE(onlyWhole(listener->heard(), start)) << "the next cue only, not the late one";
}

// A cue played a second time plays from the stream made ready for it before the press (not one
// made at the press), and after each play the next stream is made ahead again, corked.
TEST_F(SpeakerTest, EachPlayUsesTheStreamMadeAheadAndMakesTheNext) {
    SKIP_WITHOUT(Where::Server);
    // The one cue, and long enough to be seen sounding on the server.
    Wav::writeTone(cue(SoundCue::CorrectCue), 2.0, 880);
    const std::vector<std::int16_t> correct = samplesOf(SoundCue::CorrectCue);
    const std::string name = Speaker::cueFile(SoundCue::CorrectCue);
    Speaker speaker;
    ASSERT_TRUE(ready(speaker).audioAvailable());
    Listener listener(*this, Where::Server);
    ASSERT_TRUE(listener.listening()) << "the monitor is not recording";
    for (int play = 1; play <= 2; ++play) {
        SCOPED_TRACE("play " + std::to_string(play));
        std::vector<PrivatePulse::Stream> ahead;
        EXPECT_TRUE(eventually([&] {
            ahead = server().streams();
            return ahead.size() == 1 && ahead[0].corked;
        })) << "no stream made ahead, corked, for the cue";
        ASSERT_EQ(ahead.size(), 1u);
        EXPECT_EQ(ahead[0].name, name);

        speaker.playCue(SoundCue::CorrectCue);
        std::this_thread::sleep_for(300ms);
        const std::vector<PrivatePulse::Stream> during = server().streams();
        ASSERT_EQ(during.size(), 1u);
        EXPECT_EQ(during[0].index, ahead[0].index) << "the press made a stream of its own";
        EXPECT_FALSE(during[0].corked);
        EXPECT_LT(listener.untilQuiet(speaker, 5s), 5s);
        // Apart from the next play, which would begin at once.
        std::this_thread::sleep_for(100ms);
    }
    const std::vector<std::int16_t> heard = listener.heard();
    const std::vector<Sound> sounds = soundsIn(heard);
    ASSERT_EQ(sounds.size(), 2u);
    for (const Sound& each : sounds) {
        EXPECT_EQ(differences(heard, each, correct), 0u) << "a play is not whole";
        EXPECT_EQ(each.length(), correct.size() - 1);
    }
}

// Hundreds of cues, each with a stream made for it and let go, leave nothing behind.
TEST_F(SpeakerTest, HundredsOfCuesNeitherLeakNorGrow) {
    SKIP_WITHOUT(Where::Server);
    Wav::writeTone(cue(SoundCue::CorrectCue), 0.01, 440);
    Speaker speaker;
    ASSERT_TRUE(ready(speaker).audioAvailable());
    int played = 0;
    const auto play = [&](int times) {
        for (int i = 0; i < times; ++i) {
            speaker.playCue(SoundCue::CorrectCue);
            played += speaker.sounding();
            soundingFor(speaker);
        }
    };
    play(50);
    [[maybe_unused]] const long before = residentKiB();
    play(200);
    EXPECT_EQ(played, 250);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // The sanitizers hold freed memory back and keep histories of their own, so there
    // LeakSanitizer alone has the say.
    EXPECT_LT(residentKiB() - before, 256) << "KiB grown over 200 cues";
#endif
}

// Files that are no cue of ours are silent, and a good cue beside them still plays; ALSA's
// device is opened for nothing else.
TEST_F(SpeakerTest, NothingPlaysWithoutAGoodFile) {
    std::string noise(4096, '\0');
    std::mt19937 engine(7);
    for (char& b : noise) {
        b = static_cast<char>(engine());
    }
    const struct {
        const char* name;
        std::optional<std::string> bytes; // none: no file
    } cases[] = {
        {"missing file", std::nullopt},
        {"empty file", ""},
        {"random bytes", noise},
        {"a header with no samples", std::string("RIFF\x04\0\0\0WAVE", 12)},
    };
    use(Where::Alsa);
    for (const auto& c : cases) {
        for (const SoundCue each : allCues) {
            fs::remove(cue(each));
            if (c.bytes) {
                TempFolder::write(cue(each), *c.bytes);
            }
        }
        Wav::writeTone(cue(SoundCue::PerfectCue), 0.1, 440);
        Speaker speaker;
        ASSERT_TRUE(ready(speaker).audioAvailable()) << c.name;
        fs::remove(alsaFile());
        for (const SoundCue each : allCues) {
            if (each != SoundCue::PerfectCue) {
                speaker.playCue(each);
                EXPECT_LT(soundingFor(speaker), 1s) << c.name;
            }
        }
        EXPECT_TRUE(alsaHeard().empty()) << c.name << ": something was played";
        speaker.playCue(SoundCue::PerfectCue);
        EXPECT_LT(soundingFor(speaker), 2s);
        EXPECT_EQ(soundsIn(alsaHeard()).size(), 1u) << c.name << ": the good cue beside them";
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
    use(Where::Alsa);
    fs::create_symlink("/dev/zero", cue(SoundCue::StartCue));
    ASSERT_EQ(mkfifo(cue(SoundCue::CorrectCue).c_str(), 0666), 0);
    writeHugeWav(cue(SoundCue::WrongCue), 100u << 20);
    writeHugeWav(cue(SoundCue::NotPerfectCue), 3u << 20);
    Wav::writeTone(cue(SoundCue::PerfectCue), 0.3, 440);

    const long before = residentKiB();
    Speaker speaker;
    ASSERT_TRUE(ready(speaker).audioAvailable());
    EXPECT_LT(residentKiB() - before, 32 * 1024) << "KiB grown while the cues were loaded";
    fs::remove(alsaFile());
    for (const SoundCue hostile :
         {SoundCue::StartCue, SoundCue::CorrectCue, SoundCue::WrongCue, SoundCue::NotPerfectCue}) {
        speaker.playCue(hostile);
        soundingFor(speaker);
    }
    EXPECT_TRUE(alsaHeard().empty()) << "a hostile cue was played";
    // ALSA's null device plays a cue faster than real time, so whether it still sounds a moment
    // after it was asked for says nothing; what the device got does.
    speaker.playCue(SoundCue::PerfectCue);
    soundingFor(speaker);
    EXPECT_FALSE(alsaHeard().empty()) << "a good cue beside them still plays";
}

// 2 MiB of 8-bit mono at 700 Hz would take about a gigabyte once converted for a 44.1 kHz
// device; it is refused from its header, before any of it is decoded.
TEST_F(SpeakerTest, LowRateCueIsRefusedBeforeItIsDecoded) {
    use(Where::Alsa);
    constexpr std::uint32_t samples = 2 * 1024 * 1024 - 64;
    TempFolder::write(cue(SoundCue::WrongCue),
                      Wav::header(1, 1, 700, 1, 8, samples) + std::string(samples, '\x80'));
    Wav::writeTone(cue(SoundCue::CorrectCue), 0.3, 440);

    resetPeak();
    const long before = peakResidentKiB();
    Speaker speaker;
    ASSERT_TRUE(ready(speaker).audioAvailable());
    EXPECT_LT(peakResidentKiB() - before, 32 * 1024) << "KiB taken while the cues were loaded";
    fs::remove(alsaFile());
    speaker.playCue(SoundCue::WrongCue);
    soundingFor(speaker);
    EXPECT_TRUE(alsaHeard().empty()) << "the low-rate cue was played";
    speaker.playCue(SoundCue::CorrectCue);
    soundingFor(speaker);
    EXPECT_FALSE(alsaHeard().empty()) << "a good cue beside it still plays";
}

namespace {

// A sound server that takes the connection and then says nothing, as a hung one does. Its
// socket closes at `letGo()`.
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
        setenv("PULSE_SERVER", ("unix:" + socketPath.string()).c_str(), 1);
    }
    ~HungServer() { letGo(); }
    HungServer(const HungServer&) = delete;
    HungServer& operator=(const HungServer&) = delete;
    bool listening() const { return listening_; }
    // The connections it never accepted are reset.
    void letGo() {
        if (socket_ >= 0) {
            ::close(socket_);
            socket_ = -1;
        }
    }

private:
    int socket_;
    bool listening_ = false;
};

} // namespace

// A server that never answers keeps the speaker silent, and nothing waits for it: not a cue, not
// a stop, not the speaker's end. ALSA is not tried beside a server that is there.
TEST_F(SpeakerTest, ServerThatNeverAnswersHoldsUpNothing) {
    useAlsaNull();
    HungServer server(folder / "pulse");
    ASSERT_TRUE(server.listening());
    Wav::writeTone(cue(SoundCue::StartCue), 0.3, 440);

    const auto start = Clock::now();
    for (int i = 0; i < 3; ++i) {
        Speaker speaker;
        speaker.open();
        std::this_thread::sleep_for(200ms);
        speaker.playCue(SoundCue::StartCue);
        speaker.stopSound();
        EXPECT_FALSE(speaker.sounding());
        EXPECT_FALSE(speaker.audioAvailable());
        EXPECT_EQ(speaker.output(), Speaker::Output::None);
    }
    EXPECT_LT(Clock::now() - start, 2s) << "a call waited for the server";
    EXPECT_TRUE(alsaHeard().empty());
}

// Where the process has no descriptor left, the speaker has no way to wake its thread: it is
// silent and there is nothing to wait for.
TEST_F(SpeakerTest, SpeakerWithoutADescriptorIsSilent) {
#ifdef __SANITIZE_ADDRESS__
    // The sanitizers' own checks of memory write through a pipe, and would fail for want of one.
    GTEST_SKIP() << "needs descriptors the sanitizers take for themselves";
#endif
    use(Where::Alsa);
    Wav::writeTone(cue(SoundCue::StartCue), 0.3, 440);
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    const int lowestFree = ::dup(0);
    ASSERT_GE(lowestFree, 0);
    ::close(lowestFree);
    rlimit none = limit;
    none.rlim_cur = static_cast<rlim_t>(lowestFree);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
    auto speaker = std::make_unique<Speaker>();
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);

    speaker->open();
    const auto asked = Clock::now();
    speaker->waitUntilSettled();
    EXPECT_LT(Clock::now() - asked, 100ms) << "a thread was started and waited for";
    EXPECT_FALSE(speaker->audioAvailable());
    speaker->playCue(SoundCue::StartCue);
    EXPECT_FALSE(speaker->sounding());
    speaker.reset();
    EXPECT_FALSE(fs::exists(alsaFile()));
}
