// The computer player's choice of a landing and its steering. A choice is made once a block, on a
// copy of the pile, so a frame costs a comparison and a held key; the copy takes each trial
// landing through the rules' own settle step and load sums and gives it back afterwards.
//
// The game is a race to the top: the next block enters twelve rows above where the pile stood
// before the last landing, so every row a block adds to the top both counts toward the goal and
// shortens the next block's fall, while a block landing lower than the top only costs time. The
// computer builds one tower over the columns where blocks enter, as tall as each block allows, and
// puts a block elsewhere only where the tower would break: because the landing overloads a block
// now, or because the weight of the tower still to come would, on the way down, overload a block
// that carries it (a glass rod low in the tower bears everything above it on one cell).
#include "play/computer_player.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "play/field_step.h"

namespace {

// A block moves about three columns while it falls one row: the key delay against the fall.
constexpr int32_t columnsPerRow = 3;
// The column every entering block covers, whatever its width, and the columns around it the tower
// stands on.
constexpr int32_t entryColumn = fieldColumns / 2;
constexpr int32_t entryFirstColumn = entryColumn - 1;
constexpr int32_t entryLastColumn = entryColumn + 1;
// The row the tower must reach: a block standing there meets the next one where it enters.
constexpr int32_t goalRow = -1;

// What a landing is worth, counted in rows of fall (200 ms each). A row the tower over the entry
// columns gains saves the next block a row of fall and the whole race a share of a block: about
// six rows of fall. A block that breaks takes its rows back out of the tower; one that a landing
// breaks at once also drops what it carried onto the blocks under it, which may break in turn, and
// counts a few rows more.
constexpr float towerRowWorth = 6.0f;
constexpr int32_t cascadeRows = 2;
// For a strength that foresees the tower still to come: the most rows a landing is charged for the
// blocks it breaks, and of them for the blocks that tower would break. The tower has to grow over a
// block that cannot bear it whatever this block does, so going aside saves little: about one
// block's rows for the tower still to come, two blocks' for a block the landing breaks now (the
// next block on the tower breaks it too). A block taken far down to save more would cost many rows
// of fall and save nothing.
constexpr int32_t foreseenRowsAtMost = 3;
constexpr int32_t brokenRowsAtMost = 6;
constexpr float topRowWorth = 1.0f;
constexpr float fallRowCost = 1.0f;
// Per half column of the block's middle away from the entry column: keeps the tower where the
// blocks enter.
constexpr float distanceCost = 0.25f;
constexpr float winWorth = 100000.0f;

uint32_t NextRandom(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// Where the solid cells of a shape lie in its grid.
struct SolidExtent {
    int32_t firstX = 0;
    int32_t lastX = -1;
    int32_t topY = 0;
};

SolidExtent ExtentOf(const Block& block) {
    SolidExtent extent{block.width, -1, block.height};
    for (int32_t y = 0; y < block.height; ++y) {
        for (int32_t x = 0; x < block.width; ++x) {
            if (block.IsSolid(x, y)) {
                extent.firstX = std::min(extent.firstX, x);
                extent.lastX = std::max(extent.lastX, x);
                extent.topY = std::min(extent.topY, y);
            }
        }
    }
    return extent;
}

// The highest solid row of each field column (fieldRows where a column is empty) and the block
// that has it.
struct Tops {
    std::array<int32_t, fieldColumns> rows;
    std::array<Block*, fieldColumns> owners;
};

void RaiseTops(Block& block, Tops& tops) {
    for (int32_t y = 0; y < block.height; ++y) {
        for (int32_t x = 0; x < block.width; ++x) {
            const int32_t column = block.column + x;
            if (block.IsSolid(x, y) && column >= 0 && column < fieldColumns &&
                block.row + y < tops.rows[column]) {
                tops.rows[column] = block.row + y;
                tops.owners[column] = &block;
            }
        }
    }
}

// The column of the entry columns whose top stands highest (the leftmost on a tie).
int32_t TowerColumn(const Tops& tops) {
    int32_t best = entryFirstColumn;
    for (int32_t column = entryFirstColumn + 1; column <= entryLastColumn; ++column) {
        if (tops.rows[column] < tops.rows[best]) {
            best = column;
        }
    }
    return best;
}

int32_t HighestTop(const Tops& tops) {
    return *std::min_element(tops.rows.begin(), tops.rows.end());
}

// A copy of the alive blocks of from, in pile order, resting on one another as in from (and never
// on a block of from), with its tops and the load shares of each block before any trial landing.
struct PileCopy {
    Pile pile;
    Tops tops;
    // By pile slot of the copy: load against capacity now, and (for a strength that foresees it)
    // with the tower still to come on top.
    std::vector<float> shareBefore;
    std::vector<float> foreseenBefore;
    // The weight a row of tower brings, as the blocks seen so far bring it.
    float weightPerRow = 0.0f;
};

// Load against capacity: above 1 the block is overloaded.
float LoadShare(const Block& block, Pile& pile) {
    const float pressure = PressureInMemo(block, pile.loads);
    if (block.capacity <= 0.0f) {
        return pressure > 0.0f ? 2.0f : 0.0f;
    }
    return pressure / block.capacity;
}

// The load share of every alive block of the pile (by slot) once the tower still to come, weighing
// futureLoad, stands on top: the block at the tower's top carries it whole, and each block under
// it the part that reaches it through the resting relation. The top's weight is lent the load for
// the sums and given back as it was.
void ForeseeShares(Pile& pile, Block* top, float futureLoad, std::vector<float>& shares) {
    shares.assign(pile.supportsCountedAt.size(), 0.0f);
    const bool lent = top != nullptr && futureLoad > 0.0f;
    const float weight = lent ? top->weight : 0.0f;
    if (lent) {
        top->weight = weight + futureLoad;
        pile.SupportsChanged();
    }
    for (const auto& block : pile.placedBlocks) {
        if (block->alive) {
            shares[block->pileSlot] = LoadShare(*block, pile);
        }
    }
    if (!lent) {
        return;
    }
    top->weight = weight;
    pile.SupportsChanged();
    // The top's own weight is not in its pressure: the load it was lent is.
    if (top->contactCells > 0 && top->capacity > 0.0f) {
        shares[top->pileSlot] += futureLoad / static_cast<float>(top->contactCells) / top->capacity;
    }
}

// The weight of the tower still to be built above row top.
float FutureLoad(const PileCopy& copy, int32_t top, float foresight) {
    return foresight * copy.weightPerRow * static_cast<float>(std::max(top - goalRow, 0));
}

void CopyPile(const Pile& from, const Block& falling, float foresight, PileCopy& copy) {
    // The copy of each block of from by its slot there, to point resting lists at the copies.
    std::vector<const Block*> sourceBySlot(from.supportsCountedAt.size(), nullptr);
    std::vector<Block*> copyBySlot(from.supportsCountedAt.size(), nullptr);
    float weights = falling.weight;
    float rows = static_cast<float>(falling.height);
    for (const auto& block : from.brokenBlocks) {
        weights += block->weight;
        rows += static_cast<float>(block->height);
    }
    for (const auto& block : from.placedBlocks) {
        weights += block->weight;
        rows += static_cast<float>(block->height);
        if (!block->alive || block->pileSlot < 0 ||
            static_cast<size_t>(block->pileSlot) >= sourceBySlot.size()) {
            continue;
        }
        auto twin = std::make_unique<Block>(*block);
        twin->pileSlot = -1;
        twin->restingBlocks.clear();
        sourceBySlot[block->pileSlot] = block.get();
        copyBySlot[block->pileSlot] = &copy.pile.Land(std::move(twin));
    }
    copy.weightPerRow = rows > 0.0f ? weights / rows : 0.0f;
    for (const auto& block : from.placedBlocks) {
        Block* twin =
            block->pileSlot >= 0 && static_cast<size_t>(block->pileSlot) < copyBySlot.size()
                ? copyBySlot[block->pileSlot]
                : nullptr;
        if (twin == nullptr) {
            continue;
        }
        for (const Block* resting : block->restingBlocks) {
            const int32_t slot = resting->pileSlot;
            if (resting->alive && slot >= 0 && static_cast<size_t>(slot) < copyBySlot.size() &&
                sourceBySlot[slot] == resting) {
                twin->restingBlocks.push_back(copyBySlot[slot]);
            }
        }
    }
    copy.pile.SupportsChanged();
    copy.tops.rows.fill(fieldRows);
    copy.tops.owners.fill(nullptr);
    for (const auto& block : copy.pile.placedBlocks) {
        RaiseTops(*block, copy.tops);
    }
    copy.shareBefore.assign(copy.pile.supportsCountedAt.size(), 0.0f);
    for (const auto& block : copy.pile.placedBlocks) {
        copy.shareBefore[block->pileSlot] = LoadShare(*block, copy.pile);
    }
    if (foresight > 0.0f) {
        const int32_t towerColumn = TowerColumn(copy.tops);
        ForeseeShares(copy.pile, copy.tops.owners[towerColumn],
                      FutureLoad(copy, copy.tops.rows[towerColumn], foresight),
                      copy.foreseenBefore);
    }
}

// Rows of blocks the landing breaks: those it overloads now, and (foreseen) those the tower still
// to come would overload that would have borne it without this landing.
int32_t BrokenRows(const Block& landed, PileCopy& copy, const ComputerStyle& style,
                   float futureLoad, Block* towerTop) {
    Pile& pile = copy.pile;
    int32_t rows = 0;
    const auto judged = [&](const Block& block) {
        if (style.loadCheck == LoadCheck::WholePile) {
            return true;
        }
        return &block == &landed ||
               std::find(block.restingBlocks.begin(), block.restingBlocks.end(), &landed) !=
                   block.restingBlocks.end();
    };
    for (const auto& block : pile.placedBlocks) {
        if (!block->alive || !judged(*block)) {
            continue;
        }
        const size_t slot = static_cast<size_t>(block->pileSlot);
        const float before = &*block == &landed ? 0.0f : copy.shareBefore[slot];
        const float after = LoadShare(*block, pile);
        // A block already overloaded breaks whatever lands now: that loss is not this landing's.
        if (before <= 1.0f && after > 1.0f) {
            rows += block->height + cascadeRows;
        }
    }
    if (style.foresight <= 0.0f) {
        return rows;
    }
    std::vector<float> foreseen;
    ForeseeShares(pile, towerTop, futureLoad, foreseen);
    int32_t foreseenRows = 0;
    for (const auto& block : pile.placedBlocks) {
        if (!block->alive || !judged(*block)) {
            continue;
        }
        const size_t slot = static_cast<size_t>(block->pileSlot);
        // Counted once: a block this landing overloads now is counted above.
        if (LoadShare(*block, pile) > 1.0f) {
            continue;
        }
        const float before = &*block == &landed ? 0.0f : copy.foreseenBefore[slot];
        if (before <= 1.0f && foreseen[slot] > 1.0f) {
            foreseenRows += block->height;
        }
    }
    return std::min(rows + std::min(foreseenRows, foreseenRowsAtMost), brokenRowsAtMost);
}

// What landing the block at one column is worth; higher is better.
float TrialLanding(const Block& falling, int32_t column, int32_t row, PileCopy& copy,
                   const ComputerStyle& style) {
    Pile& pile = copy.pile;
    auto trial = std::make_unique<Block>(falling);
    trial->restingBlocks.clear();
    trial->pileSlot = -1;
    trial->column = column;
    trial->row = row;
    // The fall: row by row until the pile or the floor is in the way.
    while (true) {
        trial->row += 1;
        if (BelowFloor(*trial) || pile.Overlaps(*trial)) {
            trial->row -= 1;
            break;
        }
    }
    Block& landed = pile.Land(std::move(trial));
    SettleBlock(landed, pile, 0);

    Tops tops = copy.tops;
    RaiseTops(landed, tops);
    const int32_t towerBefore = copy.tops.rows[TowerColumn(copy.tops)];
    const int32_t towerColumn = TowerColumn(tops);
    const int32_t towerAfter = tops.rows[towerColumn];
    float worth = towerRowWorth * static_cast<float>(towerBefore - towerAfter) +
                  topRowWorth * static_cast<float>(HighestTop(copy.tops) - HighestTop(tops)) -
                  fallRowCost * static_cast<float>(landed.row - falling.row);
    const SolidExtent extent = ExtentOf(landed);
    const int32_t doubledMiddle = 2 * column + extent.firstX + extent.lastX;
    worth -= distanceCost * static_cast<float>(std::abs(doubledMiddle - 2 * entryColumn));
    // Standing above the field where blocks enter: the next block meets it and the game is won.
    if (tops.rows[entryColumn] <= goalRow && tops.owners[entryColumn] == &landed) {
        worth += winWorth;
    }
    const float futureLoad = FutureLoad(copy, towerAfter, style.foresight);
    worth -= towerRowWorth * static_cast<float>(BrokenRows(landed, copy, style, futureLoad,
                                                           tops.owners[towerColumn]));

    // Give the landing back: no block rests on the trial any more and it leaves the pile.
    for (const auto& block : pile.placedBlocks) {
        auto& resting = block->restingBlocks;
        resting.erase(std::remove(resting.begin(), resting.end(), &landed), resting.end());
    }
    pile.Break(landed);
    pile.RemoveBroken();
    pile.brokenBlocks.clear();
    pile.SupportsChanged();
    return worth;
}

}  // namespace

std::vector<int32_t> ReachableRows(const Block& falling, const Pile& pile, int32_t delayMs) {
    std::vector<int32_t> rows(fieldColumns, unreachableRow);
    Block probe = falling;
    probe.restingBlocks.clear();
    const int32_t startRow = falling.row + delayMs / fallIntervalMs;
    for (const int32_t direction : {-1, +1}) {
        for (int32_t steps = 0;; ++steps) {
            probe.column = falling.column + direction * steps;
            probe.row = startRow + (steps + columnsPerRow - 1) / columnsPerRow;
            if (probe.column < -probe.width || probe.column >= fieldColumns ||
                OutsideColumns(probe) || BelowFloor(probe) || pile.Overlaps(probe)) {
                break;
            }
            if (probe.column >= 0) {
                rows[probe.column] = probe.row;
            }
        }
    }
    return rows;
}

bool ParseComputerStrength(const std::string& name, ComputerStrength& strength) {
    if (name == "easy") {
        strength = ComputerStrength::Easy;
    } else if (name == "normal") {
        strength = ComputerStrength::Normal;
    } else if (name == "hard") {
        strength = ComputerStrength::Hard;
    } else {
        return false;
    }
    return true;
}

const char* ComputerStrengthName(ComputerStrength strength) {
    switch (strength) {
        case ComputerStrength::Easy:
            return "easy";
        case ComputerStrength::Hard:
            return "hard";
        default:
            return "normal";
    }
}

ComputerStyle StyleOf(ComputerStrength strength) {
    ComputerStyle style;
    switch (strength) {
        case ComputerStrength::Easy:
            style.reactionMs = 900;
            style.mistakePerMille = 60;
            style.mistakeColumns = 3;
            style.loadCheck = LoadCheck::Supporters;
            break;
        case ComputerStrength::Normal:
            style.reactionMs = 500;
            style.mistakePerMille = 25;
            style.mistakeColumns = 3;
            style.loadCheck = LoadCheck::Supporters;
            break;
        case ComputerStrength::Hard:
            style.loadCheck = LoadCheck::WholePile;
            style.foresight = 1.0f;
            break;
    }
    return style;
}

ComputerPlayer MakeComputerPlayer(ComputerStrength strength, uint32_t matchSeed, int32_t seat) {
    ComputerPlayer computer;
    computer.style = StyleOf(strength);
    // A mix of the seed and the seat (splitmix's finaliser); xorshift needs a state other than 0.
    uint32_t mixed = matchSeed * 0x9E3779B9u + static_cast<uint32_t>(seat) * 0x85EBCA6Bu;
    mixed ^= mixed >> 16;
    mixed *= 0x7FEB352Du;
    mixed ^= mixed >> 15;
    computer.randomState = mixed != 0 ? mixed : 1u;
    return computer;
}

int32_t ChooseComputerTarget(ComputerPlayer& computer, const PlayerField& field) {
    if (!field.fallingBlock) {
        return 0;
    }
    const Block& falling = *field.fallingBlock;
    const SolidExtent extent = ExtentOf(falling);
    if (extent.lastX < 0) {
        return falling.column;
    }
    const ComputerStyle& style = computer.style;
    PileCopy copy;
    CopyPile(field.pile, falling, style.foresight, copy);
    const std::vector<int32_t> reach = ReachableRows(falling, copy.pile, style.reactionMs);
    int32_t best = falling.column;
    float bestWorth = -INFINITY;
    for (int32_t column = 0; column < fieldColumns; ++column) {
        if (reach[column] == unreachableRow) {
            continue;
        }
        const float worth = TrialLanding(falling, column, reach[column], copy, style);
        const bool nearer = std::abs(column - falling.column) < std::abs(best - falling.column);
        if (worth > bestWorth || (worth == bestWorth && nearer)) {
            best = column;
            bestWorth = worth;
        }
    }
    if (style.mistakePerMille > 0 &&
        static_cast<int32_t>(NextRandom(computer.randomState) % 1000) < style.mistakePerMille) {
        const int32_t spread = 2 * style.mistakeColumns + 1;
        best +=
            static_cast<int32_t>(NextRandom(computer.randomState) % spread) - style.mistakeColumns;
        best = std::min(std::max(best, -extent.firstX), fieldColumns - 1 - extent.lastX);
    }
    return best;
}

FieldControls SteerComputer(ComputerPlayer& computer, const PlayerField& field, int32_t elapsedMs) {
    FieldControls controls;
    if (!field.fallingBlock) {
        computer.hasTarget = false;
        return controls;
    }
    const Block& falling = *field.fallingBlock;
    const int32_t taken =
        static_cast<int32_t>(field.pile.placedBlocks.size() + field.pile.brokenBlocks.size());
    if (!computer.hasTarget || taken != computer.blocksSeen || falling.row < computer.rowSeen) {
        computer.blocksSeen = taken;
        computer.hasTarget = true;
        computer.waitMs = computer.style.reactionMs;
        computer.targetColumn = ChooseComputerTarget(computer, field);
    }
    computer.rowSeen = falling.row;
    if (computer.waitMs > 0) {
        computer.waitMs -= elapsedMs;
        return controls;
    }
    controls.leftHeld = falling.column > computer.targetColumn;
    controls.rightHeld = falling.column < computer.targetColumn;
    return controls;
}

std::optional<ComputerStrength> ComputerStrengthOf(SeatKind kind) {
    switch (kind) {
        case SeatKind::ComputerEasy:
            return ComputerStrength::Easy;
        case SeatKind::ComputerNormal:
            return ComputerStrength::Normal;
        case SeatKind::ComputerHard:
            return ComputerStrength::Hard;
        default:
            return std::nullopt;
    }
}

SeatKind SeatKindOf(ComputerStrength strength) {
    switch (strength) {
        case ComputerStrength::Easy:
            return SeatKind::ComputerEasy;
        case ComputerStrength::Normal:
            return SeatKind::ComputerNormal;
        case ComputerStrength::Hard:
            return SeatKind::ComputerHard;
    }
    return SeatKind::ComputerNormal;
}

ComputerStrengths ComputerStrengthsOf(const std::array<SeatKind, maxPlayers>& seats) {
    ComputerStrengths strengths;
    for (int32_t seat = 0; seat < maxPlayers; ++seat) {
        strengths[seat] = ComputerStrengthOf(seats[seat]);
    }
    return strengths;
}

ComputerSeats MakeComputerSeats(const ComputerStrengths& strengths, uint32_t matchSeed) {
    ComputerSeats seats;
    for (int32_t seat = 1; seat <= maxPlayers; ++seat) {
        if (strengths[seat - 1]) {
            seats[seat - 1] = MakeComputerPlayer(*strengths[seat - 1], matchSeed, seat);
        }
    }
    return seats;
}

void SteerComputerSeats(ComputerSeats& seats, const PlayerFields& fields, FrameCommand& command,
                        const ComputerThought& think) {
    const size_t count = std::min(fields.size(), seats.size());
    for (size_t j = 0; j < count; ++j) {
        if (seats[j] && fields[j]) {
            command.controls[j] = think ? think(*seats[j], *fields[j], command.elapsedMs, j)
                                        : SteerComputer(*seats[j], *fields[j], command.elapsedMs);
        }
    }
}
