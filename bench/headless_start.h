// The start the benchmarks of the headless game share: SDL on its dummy video driver, Google
// Benchmark's own flags, then the game's assets from the run directory's archive.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "sim_assets.h"
#include "sim_game.h"

// False, with the reason on standard error after the program's name, when the assets cannot open.
inline bool StartHeadlessBenchmark(const char* program, int* argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    benchmark::Initialize(argc, argv);
    std::string error;
    if (!OpenSimAssets(VORLITH_RUN_DIR "/data.cfl", "", error)) {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        return false;
    }
    return true;
}

// Plays a four-player game of band bots, which build wide, low piles and never win, for the given
// seconds, drawn as the game draws; false when it ended early all the same.
inline bool WarmUpBandGame(SimGame& game, int32_t seconds) {
    SimOptions options;
    options.players = 4;
    options.seed = 11;
    for (SimSeat& seat : options.seats) {
        seat.kind = SimSeatKind::Band;
    }
    MatchView view;
    view.showFrame = ShowSimFrame;
    PlaySimGame(
        game, options, seconds * 1000, [](int32_t&) { return true; }, view);
    return game.result.winner == -1;
}
