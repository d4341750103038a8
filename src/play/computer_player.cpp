// The computer player's choice of a landing and its steering. A choice is made once a block, on a
// copy of the pile, so a frame costs a comparison and a held key; the copy takes each trial
// landing through the rules' own settle step and load sums and gives it back afterwards.
#include "play/computer_player.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

#include "play/field_step.h"

namespace {

// A block moves about three columns while it falls one row: the key delay against the fall.
constexpr int32_t columnsPerRow = 3;
// Twice the column blocks enter around (a block's middle counted in half columns); the pile that
// reaches up to them there wins.
constexpr int32_t doubledEntryColumn = fieldColumns - 1;

// Weights of a landing's merits: rows of height over the columns where blocks enter and of the
// block itself, half columns away from where blocks enter, rows it falls (time the other players
// build on), and the blocks it would overload or load toward it.
constexpr int32_t entryHeightWeight = 10;
constexpr int32_t heightWeight = 3;
constexpr int32_t distanceWeight = 1;
constexpr int32_t fallWeight = 2;
constexpr int32_t overloadWeight = 100;
constexpr int32_t riskWeight = 40;
constexpr int32_t winWorth = 100000;
// The column every entering block covers, whatever its width.
constexpr int32_t entryColumn = fieldColumns / 2 - 1;
// The columns around it whose height decides the game.
constexpr int32_t entryFirstColumn = entryColumn - 1;
constexpr int32_t entryLastColumn = entryColumn + 2;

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

// Load against capacity: above 1 the block is overloaded.
float LoadShare(const Block& block, Pile& pile) {
    const float pressure = PressureInMemo(block, pile.loads);
    if (block.capacity <= 0.0f) {
        return pressure > 0.0f ? 2.0f : 0.0f;
    }
    return pressure / block.capacity;
}

// A copy of the alive blocks of from, in pile order, resting on one another as in from, and the
// load share of each before any trial landing (by pile slot of the copy).
struct PileCopy {
    Pile pile;
    std::vector<float> shareBefore;
    // The highest solid row of each field column, fieldRows where a column is empty.
    std::array<int32_t, fieldColumns> tops;
};

// Lowers tops to the solid cells of block.
void RaiseTops(const Block& block, std::array<int32_t, fieldColumns>& tops) {
    for (int32_t y = 0; y < block.height; ++y) {
        for (int32_t x = 0; x < block.width; ++x) {
            const int32_t column = block.column + x;
            if (block.IsSolid(x, y) && column >= 0 && column < fieldColumns) {
                tops[column] = std::min(tops[column], block.row + y);
            }
        }
    }
}

// The highest solid row over the columns every entering block covers.
int32_t EntryTop(const std::array<int32_t, fieldColumns>& tops) {
    return *std::min_element(tops.begin() + entryFirstColumn, tops.begin() + entryLastColumn + 1);
}

void CopyPile(const Pile& from, PileCopy& copy) {
    // The copy of each block of from by its slot there, to point resting lists at the copies.
    std::vector<const Block*> sourceBySlot(from.supportsCountedAt.size(), nullptr);
    std::vector<Block*> copyBySlot(from.supportsCountedAt.size(), nullptr);
    for (const auto& block : from.placedBlocks) {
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
    copy.tops.fill(fieldRows);
    for (const auto& block : copy.pile.placedBlocks) {
        RaiseTops(*block, copy.tops);
    }
    copy.shareBefore.assign(copy.pile.supportsCountedAt.size(), 0.0f);
    for (const auto& block : copy.pile.placedBlocks) {
        copy.shareBefore[block->pileSlot] = LoadShare(*block, copy.pile);
    }
}

// What landing the block at one column is worth; higher is better.
int32_t TrialLanding(const Block& falling, int32_t column, int32_t row, PileCopy& copy,
                     LoadCheck loadCheck, float riskShare, const SolidExtent& extent) {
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

    const int32_t top = landed.row + extent.topY;
    const int32_t doubledMiddle = 2 * column + extent.firstX + extent.lastX;
    std::array<int32_t, fieldColumns> tops = copy.tops;
    RaiseTops(landed, tops);
    int32_t worth = entryHeightWeight * (fieldRows - EntryTop(tops)) +
                    heightWeight * (fieldRows - top) -
                    distanceWeight * std::abs(doubledMiddle - doubledEntryColumn);
    // Standing above the field where blocks enter: the next block meets it and the game is won.
    if (landed.row < 0 && landed.column <= entryColumn &&
        landed.column + landed.width > entryColumn) {
        worth += winWorth;
    }
    worth -= fallWeight * (landed.row - falling.row);
    if (loadCheck != LoadCheck::None) {
        const auto judge = [&](const Block& block) {
            const size_t slot = static_cast<size_t>(block.pileSlot);
            if (&block == &landed || slot >= copy.shareBefore.size()) {
                return;
            }
            const float before = copy.shareBefore[slot];
            const float after = LoadShare(block, pile);
            if (!(after > before)) {
                return;
            }
            // Overloaded now, or loaded more while it already breaks: the landing drops.
            // A block already overloaded breaks whatever lands now: that loss is not this
            // landing's.
            if (before > 1.0f) {
                return;
            }
            if (after > 1.0f) {
                worth -= overloadWeight;
            } else if (after > riskShare) {
                worth -= riskWeight;
            }
        };
        if (loadCheck == LoadCheck::WholePile) {
            for (const auto& block : pile.placedBlocks) {
                if (block->alive) {
                    judge(*block);
                }
            }
        } else {
            for (const auto& block : pile.placedBlocks) {
                if (block->alive &&
                    std::find(block->restingBlocks.begin(), block->restingBlocks.end(), &landed) !=
                        block->restingBlocks.end()) {
                    judge(*block);
                }
            }
        }
    }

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
            style.mistakePerMille = 500;
            style.mistakeColumns = 8;
            style.columnStride = 3;
            style.loadCheck = LoadCheck::None;
            break;
        case ComputerStrength::Normal:
            style.reactionMs = 600;
            style.mistakePerMille = 350;
            style.mistakeColumns = 6;
            style.columnStride = 2;
            style.loadCheck = LoadCheck::Supporters;
            style.riskShare = 1.0f;
            break;
        case ComputerStrength::Hard:
            style.reactionMs = 0;
            style.mistakePerMille = 0;
            style.mistakeColumns = 0;
            style.columnStride = 1;
            style.loadCheck = LoadCheck::WholePile;
            style.riskShare = 0.8f;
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
    PileCopy copy;
    CopyPile(field.pile, copy);
    const std::vector<int32_t> reach = ReachableRows(falling, copy.pile, computer.style.reactionMs);
    int32_t best = falling.column;
    int32_t bestWorth = INT32_MIN;
    const int32_t stride = std::max(computer.style.columnStride, 1);
    for (int32_t column = 0; column < fieldColumns; ++column) {
        // The strided columns, counted from the block's own so that it always stays a choice.
        if (reach[column] == unreachableRow || std::abs(column - falling.column) % stride != 0) {
            continue;
        }
        const int32_t worth =
            TrialLanding(falling, column, reach[column], copy, computer.style.loadCheck,
                         computer.style.riskShare, extent);
        const bool nearer = std::abs(column - falling.column) < std::abs(best - falling.column);
        if (worth > bestWorth || (worth == bestWorth && nearer)) {
            best = column;
            bestWorth = worth;
        }
    }
    if (computer.style.mistakePerMille > 0 &&
        static_cast<int32_t>(NextRandom(computer.randomState) % 1000) <
            computer.style.mistakePerMille) {
        const int32_t spread = 2 * computer.style.mistakeColumns + 1;
        best += static_cast<int32_t>(NextRandom(computer.randomState) % spread) -
                computer.style.mistakeColumns;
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

ComputerStrengths ComputerStrengthsOf(const Settings& settings) {
    ComputerStrengths strengths;
    for (int32_t seat = 0; seat < maxPlayers && seat < seatCount; ++seat) {
        strengths[seat] = ComputerStrengthOf(settings.seats[seat]);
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

void SteerComputerSeats(ComputerSeats& seats, const PlayerFields& fields, FrameCommand& command) {
    const size_t count = std::min(fields.size(), seats.size());
    for (size_t j = 0; j < count; ++j) {
        if (seats[j] && fields[j]) {
            command.controls[j] = SteerComputer(*seats[j], *fields[j], command.elapsedMs);
        }
    }
}
