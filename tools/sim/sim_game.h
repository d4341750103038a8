// Plays whole games headless: bots steer every field, each frame accounts for a fixed 16 ms, and
// the fields are driven as the game driver drives them (controls, then the step, field by field,
// then one update of the whole screen).
#pragma once

#include <cstdint>
#include <vector>

constexpr int32_t simFrameMs = 16;

struct SimOptions {
    int32_t players = 2;
    uint32_t seed = 1;
    int32_t maxMinutes = 30;
    // Columns of each bot's building band, centred where blocks enter.
    int32_t botBandColumns = 12;
};

struct SimFieldResult {
    int32_t landed = 0;  // blocks that landed in the field
    int32_t broken = 0;  // of them, blocks that broke
    int32_t score = 0;
    // The final pile folded into one number: positions and strengths of every standing block.
    uint32_t pileDigest = 0;
};

struct SimGameResult {
    int32_t gameMs = 0;
    int32_t winner = -1;  // index of the winning field; -1 when the game ran out of time
    std::vector<SimFieldResult> fields;
    int64_t maxStepMicros = 0;  // wall-clock cost of the dearest single step
};

// Plays one game with the block catalogue and terrain in GameAssets; srand(seed) comes first, so a
// game depends on the options alone. GameAssets::screen must be set.
SimGameResult RunSimGame(const SimOptions& options);
