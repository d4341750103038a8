// The rules of play: the player's keys, the falling block's moves and landing, spawning, the settle
// passes that load, crack, break and drop the pile, the score and the view, and the points at which
// the field draws itself and sounds. Time comes only as the step's argument.
#include "play/field_step.h"

#include <algorithm>

#include "blocks/resting_relation.h"
#include "play/control_keys.h"
#include "play/field_drawing.h"
#include "play/field_sound.h"
#include "play/player_field.h"
#include "shell/ground/game_assets.h"

namespace {

constexpr int32_t sidewaysDelayMs = 50;
constexpr int32_t viewLeadColumns = 12;
constexpr int32_t viewLeadRows = 6;
constexpr int32_t spawnClearanceRows = 12;
constexpr int32_t maxViewColumn = fieldColumns - 25;
constexpr int32_t maxViewRow = fieldRows - 18;
constexpr double strengthLossDivisor = 10.0;

// Some solid cell of block lies on a field row of fieldRows or more: below the floor.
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

// Some solid cell of block lies left of column 0 or right of the last column.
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

// Supports and contact cells of block one row below where it stands, found through the index;
// registers block with every block it would sink into there, in pile order.
void CountSupports(Block& block, CellIndex& index) {
    std::vector<CellContact>& contacts = index.contacts;
    block.row += 1;
    block.supportCount = 0;
    block.contactCells = 0;
    index.FindContacts(block, contacts);
    for (const CellContact& contact : contacts) {
        block.supportCount += 1;
        block.contactCells += contact.cells;
        if (AddResting(*contact.block, &block)) {
            index.PileChanged();
        }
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

bool SettleBlock(Block& block, CellIndex& index, int32_t elapsedMs) {
    if (!block.alive) {
        return false;
    }
    // Nothing in the pile changed since the last count: counting again would find the same.
    if (block.supportsCountedAt != index.pileVersion) {
        const int32_t supportsBefore = block.supportCount;
        CountSupports(block, index);
        // Unsupported: sink one row at a time until a block or the floor carries it. The blocks
        // that rested on it find their own supports when their turn comes. Re-settling at each row
        // with 0 ms changes nothing the overload test below does not set again, so the drop is a
        // plain loop; the row bound only guards against a shape without solid cells, which the
        // floor cannot carry.
        if (block.supportCount == 0 && block.row <= fieldRows) {
            const uint32_t order = index.Lift(block);
            while (block.supportCount == 0 && block.row <= fieldRows) {
                block.restingBlocks.clear();
                block.row += 1;
                CountSupports(block, index);
            }
            index.Place(block, order);
        }
        if (block.supportCount != supportsBefore) {
            index.LoadsChanged();
        }
        block.supportsCountedAt = index.pileVersion;
    }
    if (PressureInEvaluation(block, index.loadEvaluation) > block.capacity) {
        if (!block.overloaded) {
            block.overloadBegan = true;
        }
        block.overloaded = true;
        block.strength = static_cast<float>(block.strength - elapsedMs / strengthLossDivisor);
        if (block.strength <= 0.0f) {
            block.alive = false;
            index.Forget(block);
            return true;
        }
    } else {
        block.overloaded = false;
    }
    return false;
}

bool SettleBlock(Block& block, Pile& pile, int32_t elapsedMs) {
    CellIndex index;
    index.Sync(pile);
    return SettleBlock(block, index, elapsedMs);
}

void PlayerField::ReadControls() {
    leftHeld = false;
    rightHeld = false;
    const ControlKeys* keys = ControlKeysOf(controlSet);
    if (GameAssets::keyState == nullptr || keys == nullptr) {
        return;
    }
    leftHeld = GameAssets::keyState[keys->left] != 0;
    rightHeld = GameAssets::keyState[keys->right] != 0;
}

void PlayerField::TrySideways(int32_t direction) {
    fallingBlock->column += direction;
    if (cellIndex.OverlapsAny(*fallingBlock) || OutsideColumns(*fallingBlock)) {
        fallingBlock->column -= direction;
        return;
    }
    moveDelay = sidewaysDelayMs;
}

bool PlayerField::Step(int32_t elapsedMs) {
    bool landed = false;
    bool broke = false;
    bool cracked = false;
    stepLanded = false;
    stepCracked = false;
    // A pile changed from outside the step (a test, a benchmark) is indexed again here.
    cellIndex.Sync(placedBlocks);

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

    // The fall: at most one row per step; the overshoot of a long frame carries over.
    fallTimer -= elapsedMs;
    if (fallTimer <= 0 && fallingBlock) {
        fallTimer += fallIntervalMs;
        fallingBlock->row += 1;
        std::vector<CellContact>& contacts = cellIndex.contacts;
        cellIndex.FindContacts(*fallingBlock, contacts);
        for (const CellContact& contact : contacts) {
            AddResting(*contact.block, fallingBlock.get());
        }
        const bool blocked = !contacts.empty() || BelowFloor(*fallingBlock);
        if (blocked) {
            fallingBlock->row -= 1;
            cellIndex.Append(*fallingBlock);
            placedBlocks.push_back(std::move(fallingBlock));
            landed = true;
        }
    }

    if (!fallingBlock) {
        fallingBlock = Block::SpawnFrom(spawnRow, -1);
        spawnRow = fieldRows - spawnClearanceRows;
        // The next block meeting the pile where it enters wins the game for this field.
        if (fallingBlock) {
            viewColumn = fallingBlock->column - viewLeadColumns;
            viewRow = 0;
            if (cellIndex.OverlapsAny(*fallingBlock)) {
                wins += 1;
                return false;
            }
        }
    }

    while (!breakEffects.empty() && !breakEffects.back()->active) {
        breakEffects.pop_back();
    }

    const QuadrantOrigin origin = QuadrantOriginOf(quadrant);
    SDL_Rect quadrantRect{static_cast<Sint16>(origin.x), static_cast<Sint16>(origin.y), 400, 300};
    SDL_SetClipRect(GameAssets::screen, &quadrantRect);

    score = PileScore();
    if (fallingBlock) {
        viewColumn = std::min(std::max(fallingBlock->column - viewLeadColumns, 0), maxViewColumn);
        viewRow = std::min(std::max(viewRow, fallingBlock->row - viewLeadRows), maxViewRow);
    }

    DrawTerrain(*this, origin.x, origin.y);
    const QuadrantOrigin fieldOrigin = FieldPixelOrigin(*this);
    if (fallingBlock) {
        fallingBlock->Draw(GameAssets::screen, fieldOrigin.x, fieldOrigin.y);
    }

    // Settle passes: the first with the frame's time and break effects, then with 0 ms until no
    // block breaks, so that what a broken block carried drops within this step.
    const auto settlePass = [this, &broke](int32_t passMs, bool withEffects) {
        cellIndex.LoadsChanged();
        for (const auto& placed : placedBlocks) {
            if (!placed->alive) {
                continue;
            }
            spawnRow = std::max(std::min(spawnRow, placed->row - spawnClearanceRows), 0);
            if (SettleBlock(*placed, cellIndex, passMs)) {
                if (withEffects) {
                    breakEffects.push_back(std::make_unique<BreakEffect>());
                    breakEffects.back()->Start(*placed);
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
    if (GameAssets::audioEnabled && landed) {
        PlayFieldSound(GameAssets::hitSound, origin.x);
    }
    while (broke) {
        broke = false;
        settlePass(0, false);
        score = PileScore();
    }

    for (const auto& placed : placedBlocks) {
        placed->Draw(GameAssets::screen, fieldOrigin.x, fieldOrigin.y);
        if (placed->TakeOverloadBegan()) {
            cracked = true;
        }
    }
    for (const auto& effect : breakEffects) {
        effect->Tick(elapsedMs);
        effect->Draw(GameAssets::screen, fieldOrigin.x, fieldOrigin.y);
    }
    DrawScoreAndFrame(*this, origin.x, origin.y);
    RemoveBrokenBlocks();
    stepCracked = cracked;
    if (GameAssets::audioEnabled && cracked) {
        PlayFieldSound(GameAssets::breakingSound, origin.x);
    }
    return true;
}
