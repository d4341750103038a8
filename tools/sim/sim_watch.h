// vorlith-sim --watch: bot games shown in the game's own window at real speed, with its drawing,
// sounds and music, one game after another, as a showcase of the physics or to watch a change of
// balance. Escape or closing the window ends it.
#pragma once

#include <cstdint>
#include <string>

#include "sim_game.h"

struct WatchOptions {
    SimOptions game;
    int32_t games = 0;  // 0: until Escape or the window is closed
    std::string datafilePath;
    std::string blockFilePath;  // empty: the archive's own block file
};

// Starts up as the game does (its messages, status 1 on a fatal failure) and never returns: ends
// the process with status 0 when the watcher leaves or the games are played.
[[noreturn]] void RunWatch(const WatchOptions& options);
