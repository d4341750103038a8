// Watching a kept match in the game's window: the match runner fed by the replay's stream, with
// the game's picture, music and sounds, end screens and results, at the pace the match was played.
#pragma once

#include <string>

#include "match/replay_file.h"

// Plays the match again as it was played in the window, every frame waiting until its recorded
// elapsed time has passed. Escape or closing the window leaves it as it leaves a game. Empty when
// the replay matched to its end or was left, else the DivergenceMessage of where it stopped
// matching (the game it diverged in ends there, and the match with it).
std::string WatchReplay(const Replay& replay);
