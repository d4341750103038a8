// The game started with "-replay FILE": the kept match shown in the window instead of the intro
// and the menus.
#pragma once

#include <string>

#include "shell/ground/settings.h"

// Reads the replay (a bad file: its one line on stderr and status 1, before the window opens),
// starts up (full screen or in a window), checks that the archive's block file is the one the match
// was played with, plays the match again in the window and ends the process: status 0 after the
// replay or when it was left, 1 with "FILE: replay diverged in game G at frame F" when it stopped
// matching.
[[noreturn]] void RunReplay(const std::string& path, DisplayChoice display);
