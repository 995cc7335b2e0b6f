#pragma once

#include <alsa/asoundlib.h>
#include <pulse/pulseaudio.h>

#include <optional>

// The functions of the sound server's client library (PulseAudio's, which PipeWire's desktop
// server speaks too) that the speaker calls. The library is loaded at run time on the speaker's
// thread, so that the program starts, and plays silent, where it is not installed.
struct PulseLibrary {
    decltype(&pa_mainloop_new) mainloopNew;
    decltype(&pa_mainloop_get_api) mainloopApi;
    decltype(&pa_mainloop_run) mainloopRun;
    decltype(&pa_mainloop_quit) mainloopQuit;
    decltype(&pa_mainloop_free) mainloopFree;
    decltype(&pa_context_new) contextNew;
    decltype(&pa_context_set_state_callback) contextSetStateCallback;
    decltype(&pa_context_connect) contextConnect;
    decltype(&pa_context_get_state) contextGetState;
    decltype(&pa_context_disconnect) contextDisconnect;
    decltype(&pa_context_unref) contextUnref;
    decltype(&pa_context_rttime_new) contextRttimeNew;
    decltype(&pa_context_rttime_restart) contextRttimeRestart;
    decltype(&pa_rtclock_now) rtclockNow;
    decltype(&pa_stream_new) streamNew;
    decltype(&pa_stream_set_state_callback) streamSetStateCallback;
    decltype(&pa_stream_connect_playback) streamConnectPlayback;
    decltype(&pa_stream_get_state) streamGetState;
    decltype(&pa_stream_begin_write) streamBeginWrite;
    decltype(&pa_stream_cancel_write) streamCancelWrite;
    decltype(&pa_stream_write) streamWrite;
    decltype(&pa_stream_cork) streamCork;
    decltype(&pa_stream_drain) streamDrain;
    decltype(&pa_stream_disconnect) streamDisconnect;
    decltype(&pa_stream_unref) streamUnref;
    decltype(&pa_operation_cancel) operationCancel;
    decltype(&pa_operation_unref) operationUnref;
};

// The functions of ALSA's library that the speaker calls where no sound server answers.
struct AlsaLibrary {
    decltype(&snd_pcm_open) open;
    decltype(&snd_pcm_set_params) setParams;
    decltype(&snd_pcm_writei) writei;
    decltype(&snd_pcm_recover) recover;
    decltype(&snd_pcm_start) start;
    decltype(&snd_pcm_state) state;
    decltype(&snd_pcm_delay) delay;
    decltype(&snd_pcm_poll_descriptors_count) pollCount;
    decltype(&snd_pcm_poll_descriptors) pollDescriptors;
    decltype(&snd_pcm_drop) drop;
    decltype(&snd_pcm_close) close;
};

// The installed libpulse's functions; nothing where the library or one of its functions is
// missing.
std::optional<PulseLibrary> loadPulseLibrary();
// The installed libasound's functions, with its error messages silenced; nothing where the
// library or one of its functions is missing.
std::optional<AlsaLibrary> loadAlsaLibrary();
