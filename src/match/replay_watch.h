// Watching a kept match in the game's window: the match runner fed by the replay's stream, with
// the game's picture, music and sounds, end screens and results, at the pace the match was played
// or at x1/4 to x8 of it, paused, stepped and sought in, a line under the fields saying where it
// stands and what the keys do.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "match/replay_file.h"

// Plays the match again as it was played in the window, every frame waiting until its recorded
// elapsed time has passed at the speed chosen (Up and Down, x1 to begin with; music and sounds at
// x1 only). Space pauses and goes on, "." steps a frame while paused, Left and Right jump 10 s back
// and forward, Home to the game's start, Page Down to the next game (passing over this one's end
// screen) or to the last one's end. Escape or closing the window leaves it as it leaves a game.
// Empty when the replay matched to its end or was left, else the DivergenceMessage of where it
// stopped matching (the game it diverged in ends there, and the match with it).
std::string WatchReplay(const Replay& replay);

// Draws the parts of the watching line (WatchingLineParts) over a dark strip along the bottom of
// the screen, flowed onto as many rows as its width needs and broken only between parts, for a
// match of that many fields: a quadrant without one gets its part of the backdrop back under it.
// Presents nothing.
void DrawWatchingLine(const std::vector<std::string>& parts, size_t fields);
