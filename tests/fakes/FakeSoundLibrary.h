#pragma once

#include "sound/SoundLibrary.h"

#include <optional>

// A sound library in place of SDL_mixer, for the speaker's protocol: its device opens at once
// unless the test holds the openings, the first buffer is "mixed" as the opening ends, and it
// counts what the speaker asks of it. One per process, as SDL is.
namespace fakesound {

struct Counts {
    int openingsBegun = 0;
    int openings = 0;
    int closes = 0;
    int plays = 0;
    // Speakers between their SDL_InitSubSystem and their SDL_Quit, now and at the most.
    int inside = 0;
    int mostInside = 0;
};

void reset();
std::optional<SoundLibrary> load();
// Openings begun from now on wait in the library until release().
void hold();
void release();
// Waits until `count` openings have begun, held or not.
void waitForOpeningsBegun(int count);
Counts counts();

} // namespace fakesound
