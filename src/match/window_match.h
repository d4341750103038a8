// A match in the game's window as the runner plays it: the frames' commands from a person's keys
// and gamepads at the measured time (the computers filling their seats), and the view that shows
// it: the backdrop behind the quadrants no field covers, each game's music, every frame, the end
// screens and the results, each waiting for a key.
#pragma once

#include "match/match_runner.h"
#include "play/advance_fields.h"
#include "play/match_settings.h"

// Every frame: the window's input read into the command (ReadFrameCommand), the computers'
// seats filled; the picture shows each frame.
MatchFeed KeysFeed();

// The window's picture and sounds of a local match or a replay. Closing the window on an end
// screen or the results ends the process with status 0.
MatchView WindowView();

// The results screen after a match of several games: every field's totals over its quadrant, the
// prompt, the victory music. The caller waits for the key.
void PresentResults(const PlayerFields& fields, WinBy winBy);
