#pragma once

#include "fakes/TempFolder.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

// A process started with `arguments`, its standard output into `output` (or discarded), its
// environment the test's own with `extra` ("NAME=value") put first; ended with SIGTERM unless
// it ends by itself.
class Child {
public:
    Child(const std::vector<std::string>& arguments, const std::vector<std::string>& extra,
          const std::filesystem::path& output = "/dev/null") {
        std::vector<char*> argv;
        for (const std::string& a : arguments) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& e : extra) {
            envp.push_back(const_cast<char*>(e.c_str()));
        }
        for (char** e = environ; *e != nullptr; ++e) {
            envp.push_back(*e);
        }
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() { end(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return pid_ > 0; }
    // Whether it has not ended yet.
    bool running() { return pid_ > 0 && ::waitpid(pid_, &status_, WNOHANG) == 0; }
    // Ends it with `signal`, waking it first where it was stopped.
    void end(int signal = SIGTERM) {
        if (pid_ > 0) {
            ::kill(pid_, signal);
            ::kill(pid_, SIGCONT);
            ::waitpid(pid_, &status_, 0);
            pid_ = -1;
        }
    }
    void send(int signal) {
        if (pid_ > 0) {
            ::kill(pid_, signal);
        }
    }
    // Waits for it to end by itself; whether it exited with 0.
    bool succeeded() {
        if (pid_ <= 0 || ::waitpid(pid_, &status_, 0) != pid_) {
            return false;
        }
        pid_ = -1;
        return WIFEXITED(status_) && WEXITSTATUS(status_) == 0;
    }

private:
    pid_t pid_ = -1;
    int status_ = 0;
};

// A PulseAudio daemon of the test's own, started and ended with it: a null sink of 16-bit mono
// at 44.1 kHz, the format of the test tones, so that its monitor gives back every sample as it
// was written; no module but the sink and the socket, so nothing restores volumes or suspends
// the sink. Its runtime folder and home are its own, and nothing of the user's server is used.
// It also ends by itself 20 s after its last client has gone, so that a test killed before it
// could end the daemon leaves none behind. It can be killed, frozen and started again on the
// same socket, as a desktop's server is when it crashes, hangs or is restarted.
class PrivatePulse {
public:
    PrivatePulse() : socket_(folder_ / "native") { start(); }

    bool ready() const { return ready_; }
    const std::string& whyNot() const { return why_; }
    std::string server() const { return "unix:" + socket_.string(); }

    // Killed at once, as by a crash: no client is told, and the socket stays behind.
    void kill() { daemon_->end(SIGKILL); }
    // A new daemon on the same socket; whether it takes connections.
    bool restart() {
        kill();
        start();
        return ready_;
    }
    // Frozen and thawed: while frozen its socket takes connections that nothing answers.
    void freeze() { daemon_->send(SIGSTOP); }
    void thaw() { daemon_->send(SIGCONT); }

    // A client's stream on the server, as pactl lists it.
    struct Stream {
        int index = -1;
        std::string name;
        bool corked = false;
    };
    // Every playback stream the server holds; empty where pactl fails.
    std::vector<Stream> streams() const {
        const std::filesystem::path listing = folder_ / "streams.txt";
        Child pactl({"pactl", "--server=" + server(), "list", "sink-inputs"}, {"LC_ALL=C"},
                    listing);
        if (!pactl.succeeded()) {
            return {};
        }
        std::vector<Stream> streams;
        std::istringstream lines(TempFolder::read(listing));
        for (std::string line; std::getline(lines, line);) {
            const auto value = [&](const std::string& key) -> std::optional<std::string> {
                const std::size_t at = line.find(key);
                if (at == std::string::npos) {
                    return std::nullopt;
                }
                return line.substr(at + key.size());
            };
            if (const auto index = value("Sink Input #")) {
                streams.push_back({std::stoi(*index), {}, false});
            } else if (streams.empty()) {
                continue;
            } else if (const auto corked = value("Corked: ")) {
                streams.back().corked = *corked == "yes";
            } else if (const auto name = value("media.name = \"")) {
                streams.back().name = name->substr(0, name->find('"'));
            }
        }
        return streams;
    }

    // Records the sink's monitor, as the server heard it, through the server's own recorder.
    class Recording {
    public:
        Recording(const PrivatePulse& pulse, const std::filesystem::path& file)
            : file_(file), recorder_(std::vector<std::string>{"parec", "--server=" + pulse.server(),
                                                              "--device=test.monitor", "--raw",
                                                              "--format=s16le", "--rate=44100",
                                                              "--channels=1", "--latency-msec=10"},
                                     {}, file) {
            // Under way once the first samples arrive.
            for (int i = 0; i < 200 && samplesSoFar() == 0 && recorder_.running(); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        bool recording() { return recorder_.running() && samplesSoFar() > 0; }
        std::size_t samplesSoFar() const {
            std::error_code ignored;
            return static_cast<std::size_t>(std::filesystem::file_size(file_, ignored)) / 2;
        }
        // Everything heard, once the recorder has ended.
        std::vector<std::int16_t> stop() {
            recorder_.end();
            return soFar();
        }
        std::vector<std::int16_t> soFar() const {
            const std::string raw = TempFolder::read(file_);
            std::vector<std::int16_t> samples(raw.size() / 2);
            if (!samples.empty()) {
                std::memcpy(samples.data(), raw.data(), samples.size() * 2);
            }
            return samples;
        }

    private:
        std::filesystem::path file_;
        Child recorder_;
    };

private:
    void start() {
        const std::filesystem::path home = folder_ / "home";
        std::filesystem::create_directories(home / "runtime");
        const std::vector<std::string> environment{
            "HOME=" + home.string(), "XDG_RUNTIME_DIR=" + (home / "runtime").string(),
            "XDG_CONFIG_HOME=" + (home / "config").string(),
            "PULSE_RUNTIME_PATH=" + (home / "runtime").string()};
        ready_ = false;
        daemon_ = std::make_unique<Child>(
            std::vector<std::string>{
                "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=20", "--use-pid-file=no",
                "--disable-shm=yes", "--log-target=stderr", "--log-level=error", "-L",
                "module-null-sink sink_name=test rate=44100 channels=1 format=s16le norewinds=1",
                "-L", "module-native-protocol-unix auth-anonymous=1 socket=" + socket_.string()},
            environment);
        for (int i = 0; i < 100 && daemon_->running(); ++i) {
            if (answers()) {
                ready_ = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        why_ = daemon_->started() ? "the PulseAudio daemon did not take connections within 5 s"
                                  : "pulseaudio could not be started (is it installed?)";
    }

    bool answers() const {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socket_.c_str());
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return ok;
    }

    TempFolder folder_;
    std::filesystem::path socket_;
    std::unique_ptr<Child> daemon_;
    bool ready_ = false;
    std::string why_;
};
