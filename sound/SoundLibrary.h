#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <optional>

// The functions of SDL and SDL_mixer that the speaker calls. SDL2_mixer and the four dozen
// libraries it pulls in are loaded at run time, off the main thread: linked in, they would add a
// good part to the program's start-up time and memory. Tests put a table of their own here.
struct SoundLibrary {
    decltype(&SDL_SetHint) setHint;
    decltype(&SDL_InitSubSystem) initSubSystem;
    decltype(&SDL_Quit) quit;
    decltype(&SDL_TLSCleanup) tlsCleanup;
    decltype(&SDL_RWFromConstMem) rwFromConstMem;
    decltype(&Mix_OpenAudioDevice) openAudio;
    decltype(&Mix_LoadWAV_RW) loadWav;
    decltype(&Mix_PlayChannelTimed) play;
    decltype(&Mix_HaltChannel) halt;
    decltype(&Mix_HookMusic) hookMusic;
    decltype(&Mix_ChannelFinished) channelFinished;
    decltype(&Mix_FreeChunk) freeChunk;
    decltype(&Mix_CloseAudio) closeAudio;
};

// The installed SDL_mixer's functions, with ALSA's probe messages silenced; nothing where the
// library or one of its functions is missing.
std::optional<SoundLibrary> loadSoundLibrary();
