// The bot reads the pile as a height per column, so its choice costs one pass over the pile per
// new block, and it depends on the field's state only: equal games give equal choices.
#include "sim_bot.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "play/control_keys.h"

namespace {

// The highest solid row in every field column, fieldRows where a column is empty.
std::array<int32_t, fieldColumns> PileTops(const PlayerField& field) {
    // Rows grow downwards, so the highest cell is the smallest row. An empty column keeps
    // fieldRows, one past the last row, as if the floor were a pile top.
    std::array<int32_t, fieldColumns> tops;
    tops.fill(fieldRows);
    for (const auto& block : field.pile.placedBlocks) {
        if (!block->alive) {
            continue;
        }
        for (int32_t y = 0; y < block->height; ++y) {
            for (int32_t x = 0; x < block->width; ++x) {
                const int32_t column = block->column + x;
                if (block->IsSolid(x, y) && column >= 0 && column < fieldColumns) {
                    tops[column] = std::min(tops[column], block->row + y);
                }
            }
        }
    }
    return tops;
}

// Counts placed and broken blocks together, so a block that passes from one list to the other does
// not change the sum. SteerBot takes a change as the sign of a new block.
int32_t BlocksTaken(const PlayerField& field) {
    return static_cast<int32_t>(field.pile.placedBlocks.size() + field.pile.brokenBlocks.size());
}

}  // namespace

// In a field of 10 columns a width of 4 would give the band 3..6, both ends included. The band is
// clipped to the field.
SimBot MakeCentredBot(int32_t widthColumns) {
    SimBot bot;
    bot.bandLeft = std::max(0, fieldColumns / 2 - widthColumns / 2);
    bot.bandRight = std::min(fieldColumns - 1, bot.bandLeft + widthColumns - 1);
    return bot;
}

// Tries each column that keeps the block's solid part inside the band and takes the one where its
// top comes to rest lowest. The field must have a falling block.
int32_t ChooseTargetColumn(const SimBot& bot, const PlayerField& field) {
    const Block& block = *field.fallingBlock;
    // Per grid column: the lowest solid row, -1 for an empty grid column.
    std::vector<int32_t> bottoms(block.width, -1);
    int32_t firstSolidX = block.width;
    int32_t lastSolidX = -1;
    int32_t topSolidY = block.height;
    for (int32_t y = 0; y < block.height; ++y) {
        for (int32_t x = 0; x < block.width; ++x) {
            if (block.IsSolid(x, y)) {
                // Rows are visited from the top down, so the last write leaves the lowest solid
                // row.
                bottoms[x] = y;
                firstSolidX = std::min(firstSolidX, x);
                lastSolidX = std::max(lastSolidX, x);
                topSolidY = std::min(topSolidY, y);
            }
        }
    }
    // A block without solid cells stays where it is.
    if (lastSolidX < 0) {
        return block.column;
    }
    const std::array<int32_t, fieldColumns> tops = PileTops(field);
    int32_t best = block.column;
    int32_t bestTop = INT32_MIN;
    // The column is that of the grid's left edge, so empty grid columns may hang outside the band:
    // with firstSolidX 1 and bandLeft 3 the search starts at 2. If the solid part is wider than
    // the band, the loop does not run and the current column is returned.
    for (int32_t column = bot.bandLeft - firstSolidX; column + lastSolidX <= bot.bandRight;
         ++column) {
        int32_t landingRow = fieldRows;
        for (int32_t x = firstSolidX; x <= lastSolidX; ++x) {
            if (bottoms[x] >= 0) {
                // The tightest column decides: a pile top at 18 under a bottom of 1 lets the
                // grid's first row come down to 16.
                landingRow = std::min(landingRow, tops[column + x] - 1 - bottoms[x]);
            }
        }
        const int32_t top = landingRow + topSolidY;
        // Between equal tops the shorter way wins; at equal distance the column found first,
        // further left, stays.
        const bool nearer = std::abs(column - block.column) < std::abs(best - block.column);
        if (top > bestTop || (top == bestTop && nearer)) {
            best = column;
            bestTop = top;
        }
    }
    return best;
}

void SteerBot(SimBot& bot, const PlayerField& field, SimKeyboard& keyboard) {
    const ControlKeys* keys = ControlKeysOf(field.controlSet);
    if (keys == nullptr) {
        return;
    }
    // Both keys are let go first, so a press from an earlier call does not last once the target is
    // reached or no block is falling.
    keyboard.keys[keys->left] = 0;
    keyboard.keys[keys->right] = 0;
    if (!field.fallingBlock) {
        return;
    }
    const int32_t taken = BlocksTaken(field);
    // The target is chosen once per block and then kept while the block moves.
    if (!bot.hasBlock || taken != bot.blocksSeen) {
        bot.targetColumn = ChooseTargetColumn(bot, field);
        bot.blocksSeen = taken;
        bot.hasBlock = true;
    }
    if (field.fallingBlock->column > bot.targetColumn) {
        keyboard.keys[keys->left] = 1;
    } else if (field.fallingBlock->column < bot.targetColumn) {
        keyboard.keys[keys->right] = 1;
    }
}
