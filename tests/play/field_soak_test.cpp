// A long run of one field with irregular shapes, weak blocks, random keys and frame times from 0 to
// 1000 ms: after every step that goes on, the field keeps the promises the rest of the game
// relies on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "blocks/block_draws.h"
#include "blocks/resting_relation.h"
#include "play/player_field.h"
#include "shell/ground/game_assets.h"
#include "support/play_fixtures.h"

namespace {

// Plays one field for 6000 steps on random keys and frame times and checks its state after each
// step that returns true. When a step returns false the game is over: the field is reset for the
// next game but keeps its wins, so one run can cross several games. The key generator and the
// block draws start from fixed numbers, so the step named in a failure can be reached again.
std::vector<std::unique_ptr<Block>> IrregularPrototypes() {
    const std::vector<std::vector<std::string>> shapes = {
        {"#.", "##", ".#"}, {"###", ".#."},
        {"#..", "###"},     {"##", "##"},
        {"#.#", "###"},     {"####"},
        {"#", "#", "#"},    {".#.", "###", ".#."},
        {"##.", ".##"},     {"#...", "#..#", "####"}};
    std::vector<std::unique_ptr<Block>> prototypes;
    float value = 1.0f;
    for (const auto& rows : shapes) {
        // Every third shape is weak enough to crack and break under a few blocks.
        const float capacity = prototypes.size() % 3 == 0 ? 3.0f : 1000.0f;
        // The size is read before the push, so shapes 0, 3, 6 and 9 get capacity 3. Weight climbs
        // by 0.5 a shape from 1.0 to 5.5, and strength with it from 25 to 47.5.
        prototypes.push_back(MakeShape(rows, value, capacity, 20.0f + 5.0f * value));
        GivePictures(*prototypes.back(), 0x405060);
        value += 0.5f;
    }
    return prototypes;
}

void ExpectFieldInvariants(const PlayerField& field, bool withRelation) {
    ASSERT_NE(field.fallingBlock, nullptr);
    const Block& falling = *field.fallingBlock;
    for (int32_t y = 0; y < falling.height; ++y) {
        for (int32_t x = 0; x < falling.width; ++x) {
            if (falling.IsSolid(x, y)) {
                ASSERT_GE(falling.column + x, 0);
                ASSERT_LT(falling.column + x, fieldColumns);
                // The row has no lower bound here: a block enters above spawnRow, which may be 0,
                // so its rows can be negative.
                ASSERT_LT(falling.row + y, fieldRows);
            }
        }
    }
    ASSERT_GE(field.viewColumn, 0);
    ASSERT_LE(field.viewColumn, 35);
    ASSERT_GE(field.viewRow, 0);
    ASSERT_LE(field.viewRow, 62);
    ASSERT_GE(field.spawnRow, 0);
    ASSERT_LE(field.spawnRow, 68);
    ASSERT_GE(field.moveDelay, 0);
    for (const auto& block : field.pile.placedBlocks) {
        ASSERT_TRUE(block->alive);
        ASSERT_GT(block->strength, 0.0f);
        // The conditional yields a temporary copy of the list, which the range-for keeps alive;
        // without withRelation it is empty and the loop does nothing.
        for (const Block* above : withRelation ? block->restingBlocks : std::vector<Block*>{}) {
            ASSERT_FALSE(Carries(*above, block.get()));
        }
    }
}

TEST(FieldSoak, RandomPlayKeepsTheFieldSound) {
    OpenTestScreen();
    TestCatalogue catalogue(IrregularPrototypes());
    std::mt19937 random(99);
    const int32_t frameTimes[] = {0, 1, 16, 16, 16, 33, 200, 1000};
    BlockDraws draws(5);
    PlayerField field(2, 2);
    field.ResetForMatch();
    int32_t breaks = 0;
    for (int32_t step = 0; step < 6000; ++step) {
        field.leftHeld = random() % 3 == 0;
        field.rightHeld = random() % 3 == 0;
        const int32_t elapsedMs = frameTimes[random() % 8];
        const size_t effectsBefore = field.breakEffects.size();
        if (!field.Step(elapsedMs, draws)) {
            field.ResetForGame();
            continue;
        }
        // Counts steps in which the list grew, not blocks: three breaks in one step add 1.
        breaks += field.breakEffects.size() > effectsBefore ? 1 : 0;
        ExpectFieldInvariants(field, step % 50 == 0);
        // An ASSERT inside the helper only leaves the helper, so the loop has to stop itself here.
        if (HasFatalFailure()) {
            FAIL() << "after step " << step;
        }
    }
    EXPECT_GT(field.wins, 0) << field.pile.placedBlocks.size() << " blocks, spawn row "
                             << field.spawnRow << ", breaks " << breaks;
    EXPECT_GT(breaks, 0);
}

}  // namespace
