// A match's whole state between two frames: every field with its pile, the block draws (the ones
// the fields share, or each seat's own) and the frames (ticks, in a network match) its game has
// run. It is a value: a copy is a match of its own, which the same commands step to the same
// fingerprints as the original, so a replay can be sought in, a machine can run its own field
// ahead, a computer can think ahead.
#pragma once

#include <array>
#include <cstdint>

#include "blocks/block_draws.h"
#include "play/advance_fields.h"
#include "play/frame_command.h"
#include "shell/ground/game_assets.h"

struct MatchState {
    // Player k's field (k = 1..4) at index k - 1.
    PlayerFields fields;
    BlockDraws draws;
    // Player k's own draws at index k - 1, when the match draws by seat.
    bool drawsBySeat = false;
    std::array<BlockDraws, maxPlayers> seatDraws;
    // Frames stepped in the current game.
    int64_t tick = 0;

    MatchState() = default;
    MatchState(const MatchState& other);
    MatchState& operator=(const MatchState& other);
    MatchState(MatchState&&) noexcept = default;
    MatchState& operator=(MatchState&&) noexcept = default;
};

// The state a match starts from: player k's field in quadrant k with control set k, each reset
// for the match, and the draws (shared, or each seat's own) seeded with the match's seed. Every way
// of playing starts here, so the same seed gives the same blocks.
MatchState StartMatchState(int32_t players, uint32_t seed, bool drawsBySeat = false);

// The draws field j (player j + 1) spawns its blocks from.
BlockDraws& FieldDraws(MatchState& state, size_t field);

// Resets every field for a game and gives it the theme's terrain; the game's tick is 0.
void StartGameState(MatchState& state, ThemeIndex theme);

// One frame of every field's rules (AdvanceFieldRules) on the match's draws: the winner of the
// frame, or -1. Fields that draw by seat step as if alone, in player order all the same.
int32_t StepMatchState(MatchState& state, const FrameCommand& command,
                       const FieldRulesRunner& runRules = nullptr);

// One frame of field j's rules alone, on its own draws (a match that draws by seat): whether the
// field goes on. The state's tick is left as it is: the fields of such a match may stand at
// different ticks (a network match shows each at the newest tick known for it).
bool StepMatchField(MatchState& state, size_t field, const FieldControls& controls,
                    int32_t elapsedMs, const FieldRulesRunner& runRules = nullptr);
