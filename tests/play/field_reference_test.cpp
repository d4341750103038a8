// The field step's rules phase against a plain model of the rules stepped side by side: every block
// scanned for every test, the load sums as plain recursion, nothing indexed or kept between calls.
// Random keys and frame times from 1 to 60 ms on the real block set (keys seldom held, so the pile
// grows tall), on the real set with a seventieth of its capacities (many breaks) and on hooked
// shapes that interlock; after every step every block, the resting lists, the score, the view, the
// timers and the break animations must agree, floats bit for bit, and every set must break blocks.
// VORLITH_REFERENCE_STEPS sets the steps per block set (the benchmark run asks for many more).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <unordered_set>

#include "blocks/block_catalogue.h"
#include "blocks/block_draws.h"
#include "blocks/block_file_lines.h"
#include "blocks/block_file_parser.h"
#include "blocks/block_pictures.h"
#include "play/player_field.h"
#include "shell/ground/game_assets.h"
#include "support/play_fixtures.h"

namespace {

// ---- The plain model
// -----------------------------------------------------------------------------

struct PlainBlock {
    // Numbers blocks in the order they enter a game, from 1, so that blocks of the two sides can
    // be matched without comparing addresses.
    int32_t serial = 0;
    bool alive = true;
    int32_t width = 0;
    int32_t height = 0;
    // Row by row, width * height entries; 1 is a solid cell.
    std::vector<int32_t> cells;
    float weight = 0.0f;
    float capacity = 0.0f;
    float strength = 0.0f;
    float initialStrength = 0.0f;
    bool overloaded = false;
    // Set when a block passes from bearing its load to being overloaded, and cleared when
    // PlainField::Step gathers it into crackedFlag.
    bool overloadBegan = false;
    int32_t column = 0;
    int32_t row = 0;
    // Number of blocks touched one row below plus the number of solid cells on the floor.
    // contactCells counts touching cells instead, so a bar lying with three cells on one block has
    // 1 support and 3 contact cells.
    int32_t supportCount = 0;
    int32_t contactCells = 0;
    // Pointers without ownership. The order matters, because the loads are added in it and float
    // sums depend on order.
    std::vector<PlainBlock*> restingBlocks;

    // Cells outside the box count as empty, so callers may pass coordinates shifted from another
    // block without checking them.
    bool IsSolid(int32_t x, int32_t y) const {
        return x >= 0 && y >= 0 && x < width && y < height && cells[x + y * width] == 1;
    }

    // Counts shared cells by turning a cell of this block into the other's coordinates: cell 1 of
    // a block at column 10 is cell 0 of one at column 11. A broken block counts as no overlap, so
    // it stops being an obstacle at once although it stays in the placed list until the step ends.
    int32_t OverlapCount(const PlainBlock* other) const {
        if (other == nullptr || other == this || !other->alive) {
            return 0;
        }
        int32_t count = 0;
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                if (IsSolid(x, y) &&
                    other->IsSolid(column + x - other->column, row + y - other->row)) {
                    ++count;
                }
            }
        }
        return count;
    }

    bool Overlaps(const PlainBlock* other) const { return OverlapCount(other) > 0; }

    // Own weight plus what the blocks above pass down, shared equally among the supports: weight 4
    // under a load of 2 on two supports passes 3 to each. The recursion ends only if no block
    // rests on itself through others, which PlainCarries ensures when the lists are filled.
    float TransmittedLoad() const {
        float sum = weight;
        for (const PlainBlock* above : restingBlocks) {
            if (above->alive) {
                sum += above->TransmittedLoad();
            }
        }
        return supportCount == 0 ? sum : sum / supportCount;
    }

    // Load from above per touching cell, without the block's own weight: a load of 6 on 2 contact
    // cells gives 3. The early return also avoids a division by zero, since both counts are raised
    // together and are zero together.
    float Pressure() const {
        if (supportCount == 0) {
            return 0.0f;
        }
        float sum = 0.0f;
        for (const PlainBlock* above : restingBlocks) {
            if (above->alive) {
                sum += above->TransmittedLoad();
            }
        }
        return sum / contactCells;
    }
};

// other rests on carrier, directly or through alive blocks (or is carrier).
bool PlainCarries(const PlainBlock& carrier, const PlainBlock* other) {
    // Walks upwards through the resting lists with an explicit stack. The seen set keeps a block
    // that is reached by several paths from being searched twice.
    std::vector<const PlainBlock*> pending{&carrier};
    std::unordered_set<const PlainBlock*> seen{&carrier};
    while (!pending.empty()) {
        const PlainBlock* block = pending.back();
        pending.pop_back();
        if (block == other) {
            return true;
        }
        for (const PlainBlock* above : block->restingBlocks) {
            if (above->alive && seen.insert(above).second) {
                pending.push_back(above);
            }
        }
    }
    return false;
}

struct PlainEffect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t remainingMs = 0;
    bool active = false;
};

// Owns its blocks and runs the rules in Step. A block goes from falling to placed to broken by
// moving its unique_ptr, so its address stays the same and the resting lists keep pointing at it.
struct PlainField {
    std::vector<std::unique_ptr<PlainBlock>> placed;
    // Broken blocks are kept until Reset because resting lists may still point to them and read
    // their alive flag.
    std::vector<std::unique_ptr<PlainBlock>> broken;
    std::unique_ptr<PlainBlock> falling;
    std::vector<PlainEffect> effects;
    int32_t score = 0;
    int32_t wins = 0;
    int32_t fallTimer = 0;
    int32_t viewColumn = 0;
    int32_t viewRow = 0;
    int32_t spawnRow = 0;
    int32_t moveDelay = 0;
    bool leftHeld = false;
    bool rightHeld = false;
    bool landedFlag = false;
    bool crackedFlag = false;
    int32_t spawned = 0;

    // Wins, the view and the held keys are left as they are. Serials restart at 1, in line with
    // the map that SideBySide::Reset clears.
    void Reset() {
        falling.reset();
        placed.clear();
        broken.clear();
        effects.clear();
        // Twelve rows above the floor at row 80, the same gap that Step keeps above the highest
        // block.
        spawnRow = 68;
        moveDelay = 0;
        fallTimer = 200;
        score = 0;
        spawned = 0;
    }

    // Higher blocks count more: a block whose top is at row 79 gives 20 points, one at row 70
    // gives 110.
    int32_t PileScore() const {
        int32_t sum = 0;
        for (const auto& block : placed) {
            if (block->alive) {
                sum += 10 + 10 * (80 - block->row);
            }
        }
        return sum;
    }

    bool OverlapsPile(const PlainBlock& block) const {
        for (const auto& other : placed) {
            if (block.Overlaps(other.get())) {
                return true;
            }
        }
        return false;
    }

    // Moves first, then tests, and moves back if a solid cell meets the pile or leaves columns 0
    // to 59. Empty cells of the box may hang over the edge. The delay starts only after a move
    // that succeeded, so a blocked key tries again on the next step.
    void TrySideways(int32_t direction) {
        falling->column += direction;
        bool blocked = OverlapsPile(*falling);
        for (int32_t y = 0; y < falling->height && !blocked; ++y) {
            for (int32_t x = 0; x < falling->width; ++x) {
                const int32_t column = falling->column + x;
                if (falling->IsSolid(x, y) && (column < 0 || column >= 60)) {
                    blocked = true;
                }
            }
        }
        if (blocked) {
            falling->column -= direction;
        } else {
            moveDelay = 50;
        }
    }

    // Finds what holds the block up, lets it drop if nothing does, then wears it down if it is
    // overloaded. Returns true only when the block breaks in this call.
    bool Settle(PlainBlock& block, int32_t elapsedMs) {
        if (!block.alive) {
            return false;
        }
        // Lowered by one row for the test, so that touching the block below shows up as an
        // overlap; the row is put back after the floor test.
        block.row += 1;
        block.supportCount = 0;
        block.contactCells = 0;
        for (const auto& other : placed) {
            if (block.Overlaps(other.get())) {
                block.supportCount += 1;
                block.contactCells += block.OverlapCount(other.get());
                // Interlocked hooks can each touch the other from above. Listing both ways would
                // close a loop and TransmittedLoad would never return, so a block that already
                // carries the other is not listed on it, though the contact still counts as
                // support.
                auto& list = other->restingBlocks;
                if (std::find(list.begin(), list.end(), &block) == list.end() &&
                    !PlainCarries(block, other.get())) {
                    list.push_back(&block);
                }
            }
        }
        // Every solid cell on the floor is a support of its own, unlike a block below, which is
        // one support however many cells touch.
        for (int32_t y = 0; y < block.height; ++y) {
            for (int32_t x = 0; x < block.width; ++x) {
                if (block.IsSolid(x, y) && block.row + y >= 80) {
                    block.supportCount += 1;
                    block.contactCells += 1;
                }
            }
        }
        block.row -= 1;
        // The blocks above are forgotten when this one drops, and enter the list again when they
        // are settled and still touch it. The inner call looks for support at the new row and
        // drops further if there is none; its 0 ms keeps a fall from costing strength.
        while (block.supportCount == 0 && block.row <= 80) {
            block.restingBlocks.clear();
            block.row += 1;
            Settle(block, 0);
        }
        // Pressure equal to the capacity still holds. Beyond it strength falls by 1 for every 10
        // ms, so a strength of 30 lasts 300 ms of overload.
        if (block.Pressure() > block.capacity) {
            if (!block.overloaded) {
                block.overloadBegan = true;
            }
            block.overloaded = true;
            // Computed in double and then narrowed to float. The strengths are compared bit for
            // bit, so a change to this arithmetic can show up as a mismatch.
            block.strength = static_cast<float>(block.strength - elapsedMs / 10.0);
            if (block.strength <= 0.0f) {
                block.alive = false;
                return true;
            }
        } else {
            // Relief stops the wear but gives no strength back; a later overload goes on from what
            // is left and sets overloadBegan again.
            block.overloaded = false;
        }
        return false;
    }

    void Spawn(BlockDraws& draws) {
        const BlockCatalogue& catalogue = GameAssets::blockCatalogue;
        // Made unsigned before the remainder, so the index stays inside the catalogue.
        const unsigned r = static_cast<unsigned>(DrawBlockNumber(draws));
        const Block& prototype = *catalogue[r % static_cast<unsigned>(catalogue.size())];
        falling = std::make_unique<PlainBlock>();
        falling->serial = ++spawned;
        falling->width = prototype.width;
        falling->height = prototype.height;
        falling->cells = prototype.cells;
        falling->weight = prototype.weight;
        falling->capacity = prototype.capacity;
        falling->strength = prototype.strength;
        falling->initialStrength = prototype.strength;
        // The block's lowest row lies just above spawnRow: height 3 with spawnRow 68 starts at row
        // 65. A width of 3 starts at column 29.
        falling->row = spawnRow - falling->height;
        falling->column = 30 - falling->width / 2;
    }

    // The order is part of the rules: sideways, fall and landing, new block, score and view,
    // settling, cracks, animations, removal. Returns false when the new block has no room, which
    // is counted as a win and leaves the rest of the step undone.
    bool Step(int32_t elapsedMs, BlockDraws& draws) {
        bool landed = false;
        bool broke = false;
        bool cracked = false;
        landedFlag = false;
        crackedFlag = false;
        if (moveDelay > 0) {
            moveDelay -= elapsedMs;
            // Stops at exactly 0 because the test below asks for equality. With 16 ms frames a
            // delay of 50 runs 34, 18, 2, 0, so a held key moves the block on every fourth step.
            if (moveDelay < 0) {
                moveDelay = 0;
            }
        }
        if (moveDelay == 0 && falling) {
            // Both keys may act in one step, since the delay is tested once before either move.
            if (leftHeld) {
                TrySideways(-1);
            }
            if (rightHeld) {
                TrySideways(+1);
            }
        }
        fallTimer -= elapsedMs;
        if (fallTimer <= 0 && falling) {
            // Adding 200 instead of setting it keeps the overshoot: a timer of 10 less 16 ms is -6
            // and becomes 194. At most one row is fallen per step.
            fallTimer += 200;
            falling->row += 1;
            bool blocked = false;
            // Goes on after the first contact, so that the landing block is listed on every block
            // it touches.
            for (const auto& other : placed) {
                if (falling->Overlaps(other.get())) {
                    blocked = true;
                    auto& list = other->restingBlocks;
                    if (std::find(list.begin(), list.end(), falling.get()) == list.end() &&
                        !PlainCarries(*falling, other.get())) {
                        list.push_back(falling.get());
                    }
                }
            }
            for (int32_t y = 0; y < falling->height && !blocked; ++y) {
                for (int32_t x = 0; x < falling->width; ++x) {
                    if (falling->IsSolid(x, y) && falling->row + y >= 80) {
                        blocked = true;
                    }
                }
            }
            if (blocked) {
                // The landed block has supportCount 0 until the pass below reaches it. It is last
                // in the list, so in this step its carriers are settled first and each feels its
                // whole weight, undivided.
                falling->row -= 1;
                placed.push_back(std::move(falling));
                landed = true;
            }
        }
        // True after a landing in this same step as well as on the first step of a game, so there
        // is a falling block from here on.
        if (!falling) {
            Spawn(draws);
            viewColumn = falling->column - 12;
            // The view row only grows while a block falls, so it has to go back to the top for a
            // new one.
            viewRow = 0;
            spawnRow = 68;
            if (OverlapsPile(*falling)) {
                wins += 1;
                return false;
            }
        }
        // Removes finished animations from the end only. One that ends before an older or newer
        // active one keeps its place, which matters because Compare goes by index.
        while (!effects.empty() && !effects.back().active) {
            effects.pop_back();
        }
        score = PileScore();
        viewColumn = std::min(std::max(falling->column - 12, 0), 35);
        // Follows the falling block with six rows above it, at most to row 62: a block at row 30
        // puts the view at row 24.
        viewRow = std::min(std::max(viewRow, falling->row - 6), 62);
        // Settles the living blocks in the order they landed. Later blocks see the changes made by
        // earlier ones, so another order could give other loads.
        const auto pass = [&](int32_t passMs, bool withEffects) {
            for (const auto& block : placed) {
                if (!block->alive) {
                    continue;
                }
                // Follows the highest block for the next spawn: a top at row 40 gives 28, and 0 is
                // the limit.
                spawnRow = std::max(std::min(spawnRow, block->row - 12), 0);
                if (Settle(*block, passMs)) {
                    if (withEffects) {
                        const auto& shu = GameAssets::shuFrames;
                        const int32_t w0 = shu.empty() ? 0 : shu[0]->w;
                        const int32_t h0 = shu.empty() ? 0 : shu[0]->h;
                        PlainEffect effect;
                        // Centres the animation on the block at 16 units per cell: a block 3 wide
                        // at column 10 has its middle at 160 + 24 = 184, less half the first
                        // frame's width.
                        effect.x = 16 * block->column +
                                   static_cast<int32_t>(block->width * 0.5 * 16) - w0 / 2;
                        effect.y = 16 * block->row +
                                   static_cast<int32_t>(block->height * 0.5 * 16) - h0 / 2;
                        effect.remainingMs = 1500;
                        effect.active = true;
                        effects.push_back(effect);
                    }
                    broke = true;
                }
            }
        };
        pass(elapsedMs, true);
        // A break raises the landed flag too, even if no block came down.
        if (broke) {
            landed = true;
        }
        landedFlag = landed;
        // Blocks settled before the one that broke still counted it as support, so the pile is
        // settled again. No time passes in these passes, so no strength is lost in them.
        while (broke) {
            broke = false;
            pass(0, false);
            score = PileScore();
        }
        // Runs before the broken blocks are taken out, so a block that cracked and broke in one
        // step is still reported.
        for (const auto& block : placed) {
            if (block->overloadBegan) {
                block->overloadBegan = false;
                cracked = true;
            }
        }
        for (PlainEffect& effect : effects) {
            if (effect.active) {
                // An animation started in this step already loses its time: after 16 ms it has
                // 1484 of 1500 left.
                effect.remainingMs -= elapsedMs;
                if (effect.remainingMs <= 0) {
                    effect.active = false;
                }
            }
        }
        // Stable, because the order of the living blocks decides the settling order and the
        // comparison goes index by index.
        auto firstBroken = std::stable_partition(placed.begin(), placed.end(),
                                                 [](const auto& block) { return block->alive; });
        std::move(firstBroken, placed.end(), std::back_inserter(broken));
        placed.erase(firstBroken, placed.end());
        crackedFlag = cracked;
        return true;
    }
};

// ---- Side by side
// --------------------------------------------------------------------------------

uint32_t Bits(float value) {
    // Plain float equality would take 0.0 and -0.0 for the same; the bit patterns tell them apart.
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

struct SideBySide {
    PlayerField field{4, 4};
    PlainField plain;
    // The real blocks by spawn number, as the plain model numbers its own.
    std::map<const Block*, int32_t> serials;
    // Address of the falling block last numbered; a different one means that a new block has
    // entered.
    const Block* lastFalling = nullptr;
    int32_t games = 0;
    int32_t breaks = 0;
    int32_t drops = 0;
    size_t largestPile = 0;

    void Reset() {
        field.ResetForGame();
        plain.Reset();
        serials.clear();
        lastFalling = nullptr;
    }

    // Gives -1 for an unknown block, which matches no serial of the model, as those start at 1.
    int32_t SerialOf(const Block* block) const {
        const auto found = serials.find(block);
        return found == serials.end() ? -1 : found->second;
    }

    // Sizes are asserted before the elements, so the indexing stays in range. A failed assertion
    // leaves only this function; RunSideBySide checks for it and stops.
    void Compare(const std::string& where) {
        SCOPED_TRACE(where);
        ASSERT_EQ(field.score, plain.score);
        ASSERT_EQ(field.wins, plain.wins);
        ASSERT_EQ(field.fallTimer, plain.fallTimer);
        ASSERT_EQ(field.viewColumn, plain.viewColumn);
        ASSERT_EQ(field.viewRow, plain.viewRow);
        ASSERT_EQ(field.spawnRow, plain.spawnRow);
        ASSERT_EQ(field.moveDelay, plain.moveDelay);
        ASSERT_EQ(field.stepLanded, plain.landedFlag);
        ASSERT_EQ(field.stepCracked, plain.crackedFlag);
        ASSERT_EQ(field.fallingBlock != nullptr, plain.falling != nullptr);
        if (field.fallingBlock) {
            ASSERT_EQ(SerialOf(field.fallingBlock.get()), plain.falling->serial);
            ASSERT_EQ(field.fallingBlock->row, plain.falling->row);
            ASSERT_EQ(field.fallingBlock->column, plain.falling->column);
            ASSERT_EQ(field.fallingBlock->cells, plain.falling->cells);
        }
        ASSERT_EQ(field.breakEffects.size(), plain.effects.size());
        for (size_t i = 0; i < plain.effects.size(); ++i) {
            ASSERT_EQ(field.breakEffects[i]->x, plain.effects[i].x);
            ASSERT_EQ(field.breakEffects[i]->y, plain.effects[i].y);
            ASSERT_EQ(field.breakEffects[i]->remainingMs, plain.effects[i].remainingMs);
            ASSERT_EQ(field.breakEffects[i]->active, plain.effects[i].active);
        }
        ASSERT_EQ(field.pile.placedBlocks.size(), plain.placed.size());
        for (size_t i = 0; i < plain.placed.size(); ++i) {
            SCOPED_TRACE("placed block " + std::to_string(i));
            const Block& real = *field.pile.placedBlocks[i];
            const PlainBlock& model = *plain.placed[i];
            ASSERT_EQ(SerialOf(&real), model.serial);
            ASSERT_EQ(real.alive, model.alive);
            ASSERT_EQ(real.row, model.row);
            ASSERT_EQ(real.column, model.column);
            ASSERT_EQ(real.supportCount, model.supportCount);
            ASSERT_EQ(real.contactCells, model.contactCells);
            ASSERT_EQ(Bits(real.strength), Bits(model.strength));
            ASSERT_EQ(real.overloaded, model.overloaded);
            ASSERT_EQ(real.overloadBegan, model.overloadBegan);
            // Covers the whole chain of loads above the block, not only its own fields.
            ASSERT_EQ(Bits(real.Pressure()), Bits(model.Pressure()));
            ASSERT_EQ(real.restingBlocks.size(), model.restingBlocks.size());
            for (size_t j = 0; j < model.restingBlocks.size(); ++j) {
                ASSERT_EQ(SerialOf(real.restingBlocks[j]), model.restingBlocks[j]->serial);
            }
        }
    }

    // One step of both with the same keys, frame time and random numbers.
    void Step(bool left, bool right, int32_t elapsedMs, unsigned seed) {
        field.leftHeld = left;
        field.rightHeld = right;
        plain.leftHeld = left;
        plain.rightHeld = right;
        const size_t brokenBefore = field.pile.brokenBlocks.size();
        BlockDraws draws(seed);
        // The rules alone, and the break animations they start, which the model keeps too.
        const bool goesOn = field.StepRules(elapsedMs, draws);
        if (goesOn) {
            field.AdvanceBreakEffects();
        }
        // Seeded again, because the real step may have used up numbers and the model must draw the
        // same ones.
        draws = BlockDraws(seed);
        const bool plainGoesOn = plain.Step(elapsedMs, draws);
        ASSERT_EQ(goesOn, plainGoesOn);
        if (field.fallingBlock && field.fallingBlock.get() != lastFalling) {
            lastFalling = field.fallingBlock.get();
            // The size is read before the new entry is added, as C++17 orders an assignment, so
            // the first block gets 1 like the model's ++spawned.
            serials[lastFalling] = static_cast<int32_t>(serials.size()) + 1;
        }
        breaks += static_cast<int32_t>(field.pile.brokenBlocks.size() - brokenBefore);
        largestPile = std::max(largestPile, field.pile.placedBlocks.size());
        if (!goesOn) {
            // After a win only the wins are compared, since both sides are reset at once.
            ASSERT_EQ(field.wins, plain.wins);
            ++games;
            Reset();
            return;
        }
        Compare("after a step of " + std::to_string(elapsedMs) + " ms");
    }
};

int32_t StepsPerSet() {
    const char* steps = std::getenv("VORLITH_REFERENCE_STEPS");
    // Unset, zero, negative or unreadable values all fall back to 8000.
    return steps != nullptr && std::atoi(steps) > 0 ? std::atoi(steps) : 8000;
}

// What a side-by-side run went through.
struct RunCounts {
    int32_t games = 0;
    int32_t breaks = 0;
};

// Random keys that stay held for a while, as players hold them, and frames of 1 to 60 ms. A
// player who holds a key only one time in keysOneIn lets most blocks fall where they enter, and
// the pile grows tall.
RunCounts RunSideBySide(unsigned seed, int32_t steps, unsigned keysOneIn = 1) {
    std::mt19937 random(seed);
    auto sides = std::make_unique<SideBySide>();
    sides->Reset();
    bool left = false;
    bool right = false;
    for (int32_t i = 0; i < steps && !testing::Test::HasFatalFailure(); ++i) {
        if (random() % 8 == 0) {
            // Redrawn about once in 8 steps. 1 is left, 2 right, 3 both, anything else none: with
            // keysOneIn 1 that is 3 of 6 values, with 10 it is 3 of 60.
            const unsigned keys = random() % (6 * keysOneIn);
            left = keys == 1 || keys == 3;
            right = keys == 2 || keys == 3;
        }
        const int32_t elapsedMs = 1 + static_cast<int32_t>(random() % 60);
        sides->Step(left, right, elapsedMs, static_cast<unsigned>(random()));
    }
    std::printf("%d steps: %d games won, %d blocks broke, largest pile %zu blocks\n", steps,
                sides->games, sides->breaks, sides->largestPile);
    return {sides->games, sides->breaks};
}

BlockCatalogue RealBlockSet(float capacityDivisor) {
    std::ifstream file(VORLITH_SOURCE_DIR "/assets/blocks.txt", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    const auto lines =
        SplitBlockFileLines(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    BlockCatalogue catalogue;
    // Answers every picture name with the same grey square, so only the block file itself is read.
    const PictureDecoder plain = [](const char*) {
        return MakeFilledSurface(cellSize, cellSize, 0x808080);
    };
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(ParseBlockFile(lines, {}, plain, catalogue));
    for (auto& prototype : catalogue) {
        prototype->capacity /= capacityDivisor;
    }
    return catalogue;
}

// Installs a catalogue for one run and releases its pictures afterwards.
struct InstalledSet {
    // The catalogue is global and both sides spawn from it, so the object must outlive the run.
    explicit InstalledSet(BlockCatalogue set) { GameAssets::blockCatalogue = std::move(set); }
    ~InstalledSet() {
        for (auto& prototype : GameAssets::blockCatalogue) {
            ReleaseBlockPictures(*prototype);
        }
        GameAssets::blockCatalogue.clear();
    }
};

// One key draw in ten can press a key, so most blocks drop in the middle and their weight adds up
// enough to break some at full capacity.
TEST(FieldAgainstPlainModel, RealBlockSet) {
    OpenTestScreen();
    InstalledSet set(RealBlockSet(1.0f));
    ASSERT_GT(GameAssets::blockCatalogue.size(), 10u);
    EXPECT_GT(RunSideBySide(101, StepsPerSet(), 10).breaks, 0);
}

TEST(FieldAgainstPlainModel, RealBlockSetWithASeventiethOfTheCapacity) {
    OpenTestScreen();
    InstalledSet set(RealBlockSet(70.0f));
    EXPECT_GT(RunSideBySide(202, StepsPerSet()).breaks, 0);
}

TEST(FieldAgainstPlainModel, HookedShapesThatInterlock) {
    OpenTestScreen();
    const std::vector<std::vector<std::string>> shapes = {
        {"###", "#..", "#.#"}, {"#.#", "#.#", "###"}, {"###", "#.#", "#.#"},
        {"#..", "###", "..#"}, {"##.", ".##", "..#"}, {"#.##", "####"},
        {"##", "#.", "##"},    {"###", "..#"},        {"#", "#"}};
    BlockCatalogue hooks;
    float weight = 1.0f;
    for (const auto& rows : shapes) {
        // Every other shape gives way under a few blocks, so hooked piles break and drop.
        const float capacity = hooks.size() % 2 == 0 ? 1.5f : 6.0f;
        // Strength grows with weight: the first shape has weight 1 and strength 20, the ninth
        // weight 7 and strength 50.
        hooks.push_back(MakeShape(rows, weight, capacity, 15.0f + 5.0f * weight));
        GivePictures(*hooks.back(), 0x406080);
        weight += 0.75f;
    }
    InstalledSet set(std::move(hooks));
    EXPECT_GT(RunSideBySide(303, StepsPerSet()).breaks, 0);
}

}  // namespace
