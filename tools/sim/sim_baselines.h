// The simplest players there are, for measuring the computers against (vorlith-sim --strengths
// hard,idle): idle presses nothing, so every block falls where it enters and builds a one-column
// tower; greedy steers each block to the reachable column where its top would stand highest, with
// no sense of load; random holds left, right or nothing at random, changing every 300 ms. They see
// what a person sees and answer with the seat's two keys, as the computers do; they are never
// offered in the game's settings.
#pragma once

#include <cstdint>

#include "play/frame_command.h"
#include "play/player_field.h"

enum class BaselineKind { Idle, Greedy, Random };

struct BaselinePlayer {
    BaselineKind kind = BaselineKind::Idle;
    // Random's own generator (xorshift) and how long its current keys are held still.
    uint32_t randomState = 1;
    int32_t holdMs = 0;
    FieldControls held;
    // Greedy's block: the blocks its pile had taken in when it chose, and the column it chose.
    int32_t blocksSeen = -1;
    int32_t targetColumn = 0;
};

constexpr int32_t randomHoldMs = 300;

// A baseline for seat (1..4) of a game with this seed; random's generator is seeded from both.
BaselinePlayer MakeBaselinePlayer(BaselineKind kind, uint32_t seed, int32_t seat);

// Greedy's column (of the block grid's left edge) for the falling block: among the columns it can
// still reach, the one where its top would stand highest once it falls straight down, nearest the
// block on a tie.
int32_t ChooseGreedyTarget(const PlayerField& field);

// The seat's keys for the frame about to run elapsedMs.
FieldControls SteerBaseline(BaselinePlayer& player, const PlayerField& field, int32_t elapsedMs);
