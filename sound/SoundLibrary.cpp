#include "sound/SoundLibrary.h"

#include <dlfcn.h>

#include <type_traits>

namespace {

void discardAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card ALSA writes its failed probe of the default device to standard error, eight
// lines at every start. A missing device is already a silent speaker and the player can do nothing
// about it, so ALSA's own error handler is replaced by one that says nothing.
void quietAlsa() {
    // SDL links ALSA, so it is loaded by now; this only looks it up.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (alsa == nullptr) {
        return;
    }
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(discardAlsaMessage);
    }
    dlclose(alsa);
}

} // namespace

std::optional<SoundLibrary> loadSoundLibrary() {
    // Never closed: the mixer's threads and handlers live as long as the process may use them.
    void* library = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return std::nullopt;
    }
    quietAlsa();
    SoundLibrary api{};
    // dlsym's result is an untyped address, and this is the one place it is given its type.
    const auto bind = [library](auto& function, const char* name) {
        function =
            reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
        return function != nullptr;
    };
    const bool bound =
        bind(api.setHint, "SDL_SetHint") && bind(api.initSubSystem, "SDL_InitSubSystem") &&
        bind(api.quit, "SDL_Quit") && bind(api.tlsCleanup, "SDL_TLSCleanup") &&
        bind(api.rwFromConstMem, "SDL_RWFromConstMem") &&
        bind(api.openAudio, "Mix_OpenAudioDevice") && bind(api.loadWav, "Mix_LoadWAV_RW") &&
        bind(api.play, "Mix_PlayChannelTimed") && bind(api.halt, "Mix_HaltChannel") &&
        bind(api.hookMusic, "Mix_HookMusic") && bind(api.channelFinished, "Mix_ChannelFinished") &&
        bind(api.freeChunk, "Mix_FreeChunk") && bind(api.closeAudio, "Mix_CloseAudio");
    if (!bound) {
        return std::nullopt;
    }
    return api;
}
