#include "sound/AlsaOutput.h"

#include <poll.h>

#include <array>
#include <cerrno>
#include <vector>

SoundOutput::Ended AlsaOutput::serve(CueRequests& requests, std::optional<CueRequest> first) {
    snd_pcm_t* pcm = nullptr;
    // Not blocking, so that a device in another program's hands fails at once.
    if (alsa_.open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
        if (first) {
            requests.ended();
        }
        return Ended::Absent;
    }
    alsa_.close(pcm);
    requests.settle(Speaker::Output::Alsa);
    for (std::optional<CueRequest> taken = first ? first : requests.next(); taken;
         taken = requests.next()) {
        play(requests, *taken);
        requests.ended();
    }
    return Ended::Shutdown;
}

void AlsaOutput::play(CueRequests& requests, const CueRequest& taken) {
    const cuefile::Cue* file = requests.cue(taken.cue);
    if (requests.takenBack(taken) || file == nullptr) {
        return;
    }
    const cuefile::Header& cue = file->header();
    // A part at a time, so that a cue costs no copy of its own. The first is read before the
    // device opens, which is the machine's alone while open and is opened for nothing else.
    std::array<char, 16384> part;
    std::size_t held = file->asOpened() ? file->read(0, part.data(), part.size()) : 0;
    if (held == 0) {
        return;
    }
    snd_pcm_t* pcm = nullptr;
    if (alsa_.open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
        return;
    }
    // ALSA converts for a device that wants another format; 100 ms of buffer.
    if (alsa_.setParams(pcm, cue.bits == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE,
                        SND_PCM_ACCESS_RW_INTERLEAVED, static_cast<unsigned>(cue.channels),
                        cue.rate, 1, 100000) < 0) {
        alsa_.close(pcm);
        return;
    }
    const int count = alsa_.pollCount(pcm);
    std::vector<pollfd> fds(1 + static_cast<std::size_t>(count > 0 ? count : 0));
    fds[0] = {requests.descriptor(), POLLIN, 0};
    if (count > 0) {
        alsa_.pollDescriptors(pcm, fds.data() + 1, static_cast<unsigned>(count));
    }
    // Whether to go on after waiting up to `ms` for the device or a wake-up (-1: the device).
    const auto waitFor = [&](int ms) {
        const bool device = ms < 0;
        if (::poll(fds.data(), device ? fds.size() : 1, ms) < 0 && errno != EINTR) {
            return false;
        }
        if (fds[0].revents != 0) {
            requests.drainWakeups();
        }
        return !requests.ending() && !requests.takenBack(taken);
    };
    const auto frameBytes = static_cast<std::size_t>(cue.frameBytes());
    // `held` bytes of the part read last, from `partAt` in the samples; `written` of them sent.
    std::uint64_t partAt = 0;
    std::size_t written = 0;
    bool going = !requests.takenBack(taken);
    while (going) {
        if (written == held) {
            partAt += held;
            held = file->read(partAt, part.data(), part.size());
            written = 0;
            if (held == 0) {
                break;
            }
        }
        const snd_pcm_sframes_t n =
            alsa_.writei(pcm, part.data() + written, (held - written) / frameBytes);
        if (n > 0) {
            written += static_cast<std::size_t>(n) * frameBytes;
        } else if (n == 0 || n == -EAGAIN) {
            going = waitFor(-1);
        } else if (alsa_.recover(pcm, static_cast<int>(n), 1) < 0) {
            going = false;
        }
    }
    // A cue shorter than the device's start threshold has not begun by itself.
    if (going && alsa_.state(pcm) == SND_PCM_STATE_PREPARED) {
        alsa_.start(pcm);
    }
    // Until the device has played the last frame written; a stop or the end cuts it short.
    while (going && alsa_.state(pcm) == SND_PCM_STATE_RUNNING) {
        snd_pcm_sframes_t left = 0;
        if (alsa_.delay(pcm, &left) < 0 || left <= 0) {
            break;
        }
        going =
            waitFor(static_cast<int>(left * 1000 / static_cast<snd_pcm_sframes_t>(cue.rate)) + 1);
    }
    alsa_.drop(pcm);
    alsa_.close(pcm);
}
