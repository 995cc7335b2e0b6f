/*
 * Names the sounds a game can ask its view to play.
 */
#pragma once

enum class SoundCue { StartCue, CorrectCue, WrongCue, PerfectCue, NotPerfectCue };
