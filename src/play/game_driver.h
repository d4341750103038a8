// One game of a match for every field in GameAssets::players.
#pragma once

#include "shell/ground/game_assets.h"

// True when the game ended without a winner (Escape or window close); false after a win and a key
// on the end screen. Closing the window on the end screen ends the process with status 0.
bool PlayGame(ThemeIndex theme);
