#include "sound/SoundLibrary.h"

#include <dlfcn.h>

#include <type_traits>

namespace {

// dlsym's result is an untyped address, and this is the one place it is given its type.
template <typename Function> bool bind(void* library, Function& function, const char* name) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

void discardAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

} // namespace

std::optional<PulseLibrary> loadPulseLibrary() {
    // Never closed: the library keeps threads and handlers of its own for the process's life.
    void* library = dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return std::nullopt;
    }
    PulseLibrary pa{};
    const bool bound = bind(library, pa.mainloopNew, "pa_mainloop_new") &&
                       bind(library, pa.mainloopApi, "pa_mainloop_get_api") &&
                       bind(library, pa.mainloopRun, "pa_mainloop_run") &&
                       bind(library, pa.mainloopQuit, "pa_mainloop_quit") &&
                       bind(library, pa.mainloopFree, "pa_mainloop_free") &&
                       bind(library, pa.contextNew, "pa_context_new") &&
                       bind(library, pa.contextSetStateCallback, "pa_context_set_state_callback") &&
                       bind(library, pa.contextConnect, "pa_context_connect") &&
                       bind(library, pa.contextGetState, "pa_context_get_state") &&
                       bind(library, pa.contextDisconnect, "pa_context_disconnect") &&
                       bind(library, pa.contextUnref, "pa_context_unref") &&
                       bind(library, pa.contextRttimeNew, "pa_context_rttime_new") &&
                       bind(library, pa.contextRttimeRestart, "pa_context_rttime_restart") &&
                       bind(library, pa.rtclockNow, "pa_rtclock_now") &&
                       bind(library, pa.streamNew, "pa_stream_new") &&
                       bind(library, pa.streamSetStateCallback, "pa_stream_set_state_callback") &&
                       bind(library, pa.streamConnectPlayback, "pa_stream_connect_playback") &&
                       bind(library, pa.streamGetState, "pa_stream_get_state") &&
                       bind(library, pa.streamBeginWrite, "pa_stream_begin_write") &&
                       bind(library, pa.streamCancelWrite, "pa_stream_cancel_write") &&
                       bind(library, pa.streamWrite, "pa_stream_write") &&
                       bind(library, pa.streamCork, "pa_stream_cork") &&
                       bind(library, pa.streamDrain, "pa_stream_drain") &&
                       bind(library, pa.streamDisconnect, "pa_stream_disconnect") &&
                       bind(library, pa.streamUnref, "pa_stream_unref") &&
                       bind(library, pa.operationCancel, "pa_operation_cancel") &&
                       bind(library, pa.operationUnref, "pa_operation_unref");
    if (!bound) {
        return std::nullopt;
    }
    return pa;
}

std::optional<AlsaLibrary> loadAlsaLibrary() {
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return std::nullopt;
    }
    // Without a sound card ALSA writes its failed probe of the default device to standard
    // error at every start. A missing device is already a silent speaker and the player can do
    // nothing about it, so ALSA's own error handler is replaced by one that says nothing.
    using SetHandler = int (*)(snd_lib_error_handler_t);
    SetHandler setHandler = nullptr;
    if (bind(library, setHandler, "snd_lib_error_set_handler")) {
        setHandler(discardAlsaMessage);
    }
    AlsaLibrary alsa{};
    const bool bound =
        bind(library, alsa.open, "snd_pcm_open") &&
        bind(library, alsa.setParams, "snd_pcm_set_params") &&
        bind(library, alsa.writei, "snd_pcm_writei") &&
        bind(library, alsa.recover, "snd_pcm_recover") &&
        bind(library, alsa.start, "snd_pcm_start") && bind(library, alsa.state, "snd_pcm_state") &&
        bind(library, alsa.delay, "snd_pcm_delay") &&
        bind(library, alsa.pollCount, "snd_pcm_poll_descriptors_count") &&
        bind(library, alsa.pollDescriptors, "snd_pcm_poll_descriptors") &&
        bind(library, alsa.drop, "snd_pcm_drop") && bind(library, alsa.close, "snd_pcm_close");
    if (!bound) {
        return std::nullopt;
    }
    return alsa;
}
