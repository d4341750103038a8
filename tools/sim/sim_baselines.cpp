// The baselines' choices: greedy reads where its block can still go with the computers' own reach
// and drops a copy of the block down each column on the real pile, which it only reads.
#include "sim_baselines.h"

#include <climits>
#include <cstdlib>
#include <vector>

#include "play/computer_player.h"
#include "play/field_step.h"

namespace {

// Xorshift keeps a nonzero state nonzero but would leave zero at zero for good, so state must
// start nonzero.
uint32_t NextRandom(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// A block that breaks moves from one list to the other, so the sum changes with a landing and not
// with a loss.
int32_t BlocksTaken(const PlayerField& field) {
    return static_cast<int32_t>(field.pile.placedBlocks.size() + field.pile.brokenBlocks.size());
}

// The highest solid row of block, in field rows.
int32_t SolidTop(const Block& block) {
    // Rows grow downwards, so the first solid cell met lies in the highest solid row.
    for (int32_t y = 0; y < block.height; ++y) {
        for (int32_t x = 0; x < block.width; ++x) {
            if (block.IsSolid(x, y)) {
                return block.row + y;
            }
        }
    }
    return block.row + block.height;
}

}  // namespace

BaselinePlayer MakeBaselinePlayer(BaselineKind kind, uint32_t seed, int32_t seat) {
    BaselinePlayer player;
    player.kind = kind;
    uint32_t mixed = seed * 0x9E3779B9u + static_cast<uint32_t>(seat) * 0x85EBCA6Bu + 0x632BE5ABu;
    mixed ^= mixed >> 16;
    mixed *= 0x7FEB352Du;
    mixed ^= mixed >> 15;
    // A zero state would make the generator return zero for ever, so it is replaced by 1.
    player.randomState = mixed != 0 ? mixed : 1u;
    return player;
}

// Needs a falling block. If no column is reachable, the block's own column is returned.
int32_t ChooseGreedyTarget(const PlayerField& field) {
    const Block& falling = *field.fallingBlock;
    const std::vector<int32_t> reach = ReachableRows(falling, field.pile, 0);
    Block probe = falling;
    probe.restingBlocks.clear();
    int32_t best = falling.column;
    int32_t bestTop = INT32_MAX;
    for (int32_t column = 0; column < fieldColumns; ++column) {
        if (reach[column] == unreachableRow) {
            continue;
        }
        probe.column = column;
        probe.row = reach[column];
        // Sinks the copy a row at a time until it hits the floor or the pile, then takes back the
        // last step.
        while (true) {
            probe.row += 1;
            if (BelowFloor(probe) || field.pile.Overlaps(probe)) {
                probe.row -= 1;
                break;
            }
        }
        const int32_t top = SolidTop(probe);
        const bool nearer = std::abs(column - falling.column) < std::abs(best - falling.column);
        // A smaller row is higher. With the block at column 10 and equal tops at 7 and 12, 12
        // replaces 7; between 8 and 12, the earlier 8 stays.
        if (top < bestTop || (top == bestTop && nearer)) {
            best = column;
            bestTop = top;
        }
    }
    return best;
}

FieldControls SteerBaseline(BaselinePlayer& player, const PlayerField& field, int32_t elapsedMs) {
    switch (player.kind) {
        case BaselineKind::Idle:
            return FieldControls();
        case BaselineKind::Random:
            // Keys chosen for a frame that starts once the last ones were held 300 ms.
            if (player.holdMs <= 0) {
                // Adding keeps the overshoot: 19 frames of 16 ms leave -4, so the next hold starts
                // at 296 and changes still average 300 ms.
                player.holdMs += randomHoldMs;
                const uint32_t choice = NextRandom(player.randomState) % 3;
                player.held.leftHeld = choice == 1;
                player.held.rightHeld = choice == 2;
            }
            player.holdMs -= elapsedMs;
            return player.held;
        case BaselineKind::Greedy:
            break;
    }
    FieldControls controls;
    if (!field.fallingBlock) {
        // No count equals -1, so the next falling block gets a fresh choice.
        player.blocksSeen = -1;
        return controls;
    }
    const int32_t taken = BlocksTaken(field);
    if (taken != player.blocksSeen) {
        player.blocksSeen = taken;
        player.targetColumn = ChooseGreedyTarget(field);
    }
    controls.leftHeld = field.fallingBlock->column > player.targetColumn;
    controls.rightHeld = field.fallingBlock->column < player.targetColumn;
    return controls;
}
