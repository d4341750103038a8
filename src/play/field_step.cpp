// The rules of play: the falling block's moves and landing, spawning, the settle passes that load,
// crack, break and drop the pile, the score and the view. Time and keys come only as the step's
// command; nothing here draws, sounds or reads the keyboard, and what the picture and the sounds
// need is recorded on the field for its presentation (field_presentation.cpp).
#include "play/field_step.h"

#include <algorithm>
#include <cstdint>

#include "play/player_field.h"

namespace {

constexpr int32_t sidewaysDelayMs = 50;
constexpr int32_t viewLeadColumns = 12;
constexpr int32_t viewLeadRows = 6;
constexpr int32_t spawnClearanceRows = 12;
constexpr int32_t maxViewColumn = fieldColumns - 25;
constexpr int32_t maxViewRow = fieldRows - 18;
constexpr double strengthLossDivisor = 10.0;
// The deepest the fall timer's carried overshoot goes: a row's interval above the int32 bottom.
constexpr int64_t minFallTimer = int64_t{INT32_MIN} + fallIntervalMs;

// Supports and contact cells of block one row below where it stands, found through the index;
// registers block with every block it would sink into there, in pile order.
void CountSupports(Block& block, Pile& pile) {
    block.row += 1;
    block.supportCount = 0;
    block.contactCells = 0;
    for (const CellContact& contact : pile.FindContacts(block)) {
        block.supportCount += 1;
        block.contactCells += contact.cells;
        pile.RegisterResting(*contact.block, &block);
    }
    // Only grid rows on or below the floor can stand on it.
    for (int32_t y = std::max(0, fieldRows - block.row); y < block.height; ++y) {
        for (int32_t x = 0; x < block.width; ++x) {
            if (block.IsSolid(x, y)) {
                block.supportCount += 1;
                block.contactCells += 1;
            }
        }
    }
    block.row -= 1;
}

}  // namespace

bool BelowFloor(const Block& block) {
    for (int32_t y = 0; y < block.height; ++y) {
        for (int32_t x = 0; x < block.width; ++x) {
            if (block.IsSolid(x, y) && block.row + y >= fieldRows) {
                return true;
            }
        }
    }
    return false;
}

bool OutsideColumns(const Block& block) {
    for (int32_t y = 0; y < block.height; ++y) {
        for (int32_t x = 0; x < block.width; ++x) {
            const int32_t column = block.column + x;
            if (block.IsSolid(x, y) && (column < 0 || column >= fieldColumns)) {
                return true;
            }
        }
    }
    return false;
}

bool SettleBlock(Block& block, Pile& pile, int32_t elapsedMs) {
    if (!block.alive) {
        return false;
    }
    // Nothing in the pile changed since the last count: counting again would find the same.
    if (!pile.SupportsCounted(block)) {
        const int32_t supportsBefore = block.supportCount;
        CountSupports(block, pile);
        // Unsupported: sink one row at a time until a block or the floor carries it. The blocks
        // that rested on it find their own supports when their turn comes. Re-settling at each row
        // with 0 ms changes nothing the overload test below does not set again, so the drop is a
        // plain loop; the row bound only guards against a shape without solid cells, which the
        // floor cannot carry.
        if (block.supportCount == 0 && block.row <= fieldRows) {
            const uint32_t order = pile.Lift(block);
            while (block.supportCount == 0 && block.row <= fieldRows) {
                block.restingBlocks.clear();
                block.row += 1;
                CountSupports(block, pile);
            }
            pile.Place(block, order);
        }
        if (block.supportCount != supportsBefore) {
            pile.SupportsChanged();
        }
        pile.MarkSupportsCounted(block);
    }
    if (PressureInMemo(block, pile.loads) > block.capacity) {
        if (!block.overloaded) {
            block.overloadBegan = true;
        }
        block.overloaded = true;
        block.strength = static_cast<float>(block.strength - elapsedMs / strengthLossDivisor);
        if (block.strength <= 0.0f) {
            pile.Break(block);
            return true;
        }
    } else {
        block.overloaded = false;
    }
    return false;
}

bool SettleBlock(Block& block, BlockList& blocks, int32_t elapsedMs) {
    // The list becomes a pile for this one call and gets its blocks back after it.
    Pile pile;
    for (auto& placed : blocks) {
        if (placed->alive) {
            pile.Land(std::move(placed));
        } else {
            pile.placedBlocks.push_back(std::move(placed));
        }
    }
    const bool broke = SettleBlock(block, pile, elapsedMs);
    blocks = std::move(pile.placedBlocks);
    return broke;
}

void PlayerField::TrySideways(int32_t direction) {
    fallingBlock->column += direction;
    if (pile.Overlaps(*fallingBlock) || OutsideColumns(*fallingBlock)) {
        fallingBlock->column -= direction;
        return;
    }
    moveDelay = sidewaysDelayMs;
}

bool PlayerField::StepRules(int32_t elapsedMs, BlockDraws& draws) {
    bool landed = false;
    bool broke = false;
    bool cracked = false;
    stepLanded = false;
    stepCracked = false;
    stepWon = false;
    stepElapsedMs = elapsedMs;
    stepBroken.clear();

    if (moveDelay > 0) {
        moveDelay = std::max(moveDelay - elapsedMs, 0);
    }
    if (moveDelay == 0 && fallingBlock) {
        if (leftHeld) {
            TrySideways(-1);
        }
        if (rightHeld) {
            TrySideways(+1);
        }
    }

    // The fall: at most one row per step; the overshoot of a long frame carries over, as far as the
    // timer holds it (a debt that deep takes longer to pay off than any game lasts).
    fallTimer = static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{fallTimer} - elapsedMs, minFallTimer, INT32_MAX));
    if (fallTimer <= 0 && fallingBlock) {
        fallTimer += fallIntervalMs;
        fallingBlock->row += 1;
        const std::vector<CellContact>& contacts = pile.FindContacts(*fallingBlock);
        for (const CellContact& contact : contacts) {
            pile.RegisterResting(*contact.block, fallingBlock.get());
        }
        const bool blocked = !contacts.empty() || BelowFloor(*fallingBlock);
        if (blocked) {
            fallingBlock->row -= 1;
            pile.Land(std::move(fallingBlock));
            landed = true;
        }
    }

    if (!fallingBlock) {
        fallingBlock = Block::SpawnFrom(spawnRow, -1, draws);
        spawnRow = fieldRows - spawnClearanceRows;
        // The next block meeting the pile where it enters wins the game for this field.
        if (fallingBlock) {
            viewColumn = fallingBlock->column - viewLeadColumns;
            viewRow = 0;
            if (pile.Overlaps(*fallingBlock)) {
                wins += 1;
                stepWon = true;
                return false;
            }
        }
    }

    score = PileScore();
    if (fallingBlock) {
        viewColumn = std::min(std::max(fallingBlock->column - viewLeadColumns, 0), maxViewColumn);
        viewRow = std::min(std::max(viewRow, fallingBlock->row - viewLeadRows), maxViewRow);
    }

    // Settle passes: the first with the frame's time (its breaks get break animations), then with
    // 0 ms until no block breaks, so that what a broken block carried drops within this step.
    const auto settlePass = [this, &broke](int32_t passMs, bool firstPass) {
        for (const auto& placed : pile.placedBlocks) {
            if (!placed->alive) {
                continue;
            }
            spawnRow = std::max(std::min(spawnRow, placed->row - spawnClearanceRows), 0);
            if (SettleBlock(*placed, pile, passMs)) {
                if (firstPass) {
                    stepBroken.push_back(placed.get());
                }
                broke = true;
            }
        }
    };
    settlePass(elapsedMs, true);
    if (broke) {
        landed = true;
    }
    stepLanded = landed;
    while (broke) {
        broke = false;
        settlePass(0, false);
        score = PileScore();
    }

    for (const auto& placed : pile.placedBlocks) {
        if (placed->TakeOverloadBegan()) {
            cracked = true;
        }
    }
    RemoveBrokenBlocks();
    stepCracked = cracked;
    return true;
}
