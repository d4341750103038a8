// Watching a kept match in the game's window: the replay loop of replay_play.h run through the
// game's own frame loop, with the picture, the music and sounds, the end screens and the results,
// at the pace the match was played.
#pragma once

#include <string>

#include "match/replay_file.h"

// Plays the match again as PlayMatch played it, every frame waiting until its recorded elapsed
// time has passed. Escape or closing the window leaves it as it leaves a game. Empty when the
// replay matched to its end or was left, else the DivergenceMessage of where it stopped matching
// (the game it diverged in ends there, and the match with it).
std::string WatchReplay(const Replay& replay);
