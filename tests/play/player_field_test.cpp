// The field record: resets, the pile's score, removal of broken blocks, quadrants, break effects
// and the keys of each control set.
#include "play/player_field.h"

#include <gtest/gtest.h>

#include "play/control_keys.h"
#include "shell/ground/game_assets.h"
#include "support/play_fixtures.h"

namespace {

// Sets up fields, blocks and effects by hand and checks the small operations that a field step
// builds on, without running a step. The field's members are public, so a test writes them
// directly, makes one call and reads them back. Some tests also go through the shared state in
// GameAssets (key state, settings, effect frames); what they change in the frames and settings
// they put back or clear, because other tests use the same globals.
TEST(PlayerField, ResetForGameKeepsTheMatchAndResetForMatchClearsIt) {
    PlayerField field(3, 2);
    EXPECT_EQ(field.quadrant, 3);
    EXPECT_EQ(field.controlSet, 2);
    auto shape = MakeShape({"#"});
    PlaceBlock(field, *shape, 4, 70);
    field.fallingBlock = MakeShape({"#"});
    field.pile.brokenBlocks.push_back(MakeShape({"#"}));
    field.breakEffects.push_back(std::make_unique<BreakEffect>());
    field.score = 99;
    field.totalScore = 500;
    field.wins = 2;
    field.moveDelay = 30;
    field.spawnRow = 5;
    field.fallTimer = -20;
    field.viewColumn = 7;

    field.ResetForGame();
    EXPECT_TRUE(field.pile.placedBlocks.empty());
    EXPECT_TRUE(field.pile.brokenBlocks.empty());
    EXPECT_TRUE(field.breakEffects.empty());
    EXPECT_EQ(field.fallingBlock, nullptr);
    EXPECT_EQ(field.score, 0);
    EXPECT_EQ(field.spawnRow, 68);
    EXPECT_EQ(field.fallTimer, 200);
    EXPECT_EQ(field.moveDelay, 0);
    EXPECT_EQ(field.totalScore, 500);
    EXPECT_EQ(field.wins, 2);
    // The view survives the reset; a step with a falling block works it out again from that block.
    EXPECT_EQ(field.viewColumn, 7);

    field.ResetForMatch();
    EXPECT_EQ(field.totalScore, 0);
    EXPECT_EQ(field.wins, 0);
}

TEST(PlayerField, PileScoreCountsAliveBlocksByTheirTopRow) {
    PlayerField field(1, 1);
    EXPECT_EQ(field.PileScore(), 0);
    auto shape = MakeShape({"#"});
    PlaceBlock(field, *shape, 0, 79);
    // An alive block scores 10 * (81 - row): 20 on row 79 and 810 on row 0. Row -3 gives 840,
    // since rows above the field are not clamped.
    EXPECT_EQ(field.PileScore(), 20);
    PlaceBlock(field, *shape, 1, 0);
    EXPECT_EQ(field.PileScore(), 830);
    PlaceBlock(field, *shape, 2, -3);
    EXPECT_EQ(field.PileScore(), 1670);
    // Alive, this block would add 410; the unchanged total shows that it is skipped.
    PlaceBlock(field, *shape, 3, 40)->alive = false;
    EXPECT_EQ(field.PileScore(), 1670);
}

TEST(PlayerField, RemoveBrokenBlocksKeepsTheOrderAndTheBrokenOnesAllocated) {
    PlayerField field(1, 1);
    auto shape = MakeShape({"#"});
    // These pointers do not own the blocks. They stay valid after the removal only because broken
    // blocks are moved to another list and not freed.
    std::vector<Block*> blocks;
    for (int32_t i = 0; i < 5; ++i) {
        blocks.push_back(PlaceBlock(field, *shape, i, 70));
    }
    blocks[1]->alive = false;
    blocks[3]->alive = false;
    field.RemoveBrokenBlocks();
    ASSERT_EQ(field.pile.placedBlocks.size(), 3u);
    EXPECT_EQ(field.pile.placedBlocks[0].get(), blocks[0]);
    EXPECT_EQ(field.pile.placedBlocks[1].get(), blocks[2]);
    EXPECT_EQ(field.pile.placedBlocks[2].get(), blocks[4]);
    // Resting lists can still name a block after it breaks, so freeing it here would leave them
    // pointing at nothing.
    ASSERT_EQ(field.pile.brokenBlocks.size(), 2u);
    EXPECT_EQ(field.pile.brokenBlocks[0].get(), blocks[1]);
    EXPECT_EQ(field.pile.brokenBlocks[1].get(), blocks[3]);
}

TEST(QuadrantOrigin, OfEachQuadrant) {
    // Quadrants count from 1, left to right and then down, each 400 by 300 pixels, hence the q - 1
    // below.
    const QuadrantOrigin expected[] = {{0, 0}, {400, 0}, {0, 300}, {400, 300}};
    for (int32_t q = 1; q <= 4; ++q) {
        EXPECT_EQ(QuadrantOriginOf(q).x, expected[q - 1].x);
        EXPECT_EQ(QuadrantOriginOf(q).y, expected[q - 1].y);
    }
}

TEST(BreakEffect, StartsCentredOnTheBlockByTheFirstFramesSize) {
    GameAssets::shuFrames = {MakeFilledSurface(40, 30, 0xffffff), MakeFilledSurface(8, 8, 0)};
    auto block = MakeShape({"###", "###"});
    block->column = 10;
    block->row = 40;
    BreakEffect effect;
    effect.Start(*block);
    // Cells are 16 pixels wide and high. The block's middle is at x 160 + 24 and y 640 + 16;
    // taking off half of the first frame, 20 and 15, gives 164 and 641. The 8 by 8 frame would
    // have given 180 and 652.
    EXPECT_EQ(effect.x, 164);
    EXPECT_EQ(effect.y, 641);
    EXPECT_EQ(effect.remainingMs, 1500);
    EXPECT_TRUE(effect.active);
    for (SDL_Surface* frame : GameAssets::shuFrames) {
        SDL_FreeSurface(frame);
    }
    // The list holds plain pointers, so it must be emptied once the surfaces are freed.
    GameAssets::shuFrames.clear();
}

TEST(BreakEffect, RunsOutAfterItsTime) {
    BreakEffect effect;
    effect.remainingMs = 1500;
    effect.active = true;
    effect.Tick(1499);
    EXPECT_TRUE(effect.active);
    EXPECT_EQ(effect.remainingMs, 1);
    effect.Tick(1);
    EXPECT_FALSE(effect.active);

    BreakEffect whole;
    whole.remainingMs = 1500;
    whole.active = true;
    whole.Tick(1500);
    EXPECT_FALSE(whole.active);
    // A tick after the end leaves the time at 0 and does not take it below.
    whole.Tick(10);
    EXPECT_EQ(whole.remainingMs, 0);
}

struct ControlCase {
    int32_t controlSet;
    SDLKey key;
    bool left;
    bool right;
};

class HeldControlsTest : public testing::TestWithParam<ControlCase> {};

TEST_P(HeldControlsTest, ReadsOnlyTheKeysOfItsControlSet) {
    FakeKeys keys;
    const ControlCase c = GetParam();
    keys.keys[c.key] = 1;
    PlayerField field(1, c.controlSet);
    field.ApplyControls(HeldControls(GameAssets::keyState, field.controlSet));
    EXPECT_EQ(field.leftHeld, c.left);
    EXPECT_EQ(field.rightHeld, c.right);
    keys.keys[c.key] = 0;
    // ApplyControls sets the flags afresh from the keys as they are now, so a released key lets go
    // at the next call.
    field.ApplyControls(HeldControls(GameAssets::keyState, field.controlSet));
    EXPECT_FALSE(field.leftHeld);
}

// The rows with both flags false press a key of another control set, which must steer nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, HeldControlsTest,
    testing::Values(ControlCase{1, SDLK_LEFT, true, false}, ControlCase{1, SDLK_RIGHT, false, true},
                    ControlCase{2, SDLK_a, true, false}, ControlCase{2, SDLK_d, false, true},
                    ControlCase{2, SDLK_LEFT, false, false}, ControlCase{3, SDLK_j, true, false},
                    ControlCase{3, SDLK_l, false, true}, ControlCase{4, SDLK_KP4, true, false},
                    ControlCase{4, SDLK_KP6, false, true}, ControlCase{4, SDLK_LEFT, false, false},
                    ControlCase{1, SDLK_a, false, false}));

// Keys chosen on the Settings screen steer their seat's field, and the old keys no longer do.
TEST(HeldControls, FollowTheChosenKeys) {
    FakeKeys keys;
    const Settings kept = GameAssets::settings;
    // The settings count seats from 0, so keys[1] belongs to control set 2.
    GameAssets::settings.keys[1] = SeatKeys{SDLK_w, SDLK_s};
    keys.keys[SDLK_w] = 1;
    keys.keys[SDLK_a] = 1;
    const FieldControls held = HeldControls(GameAssets::keyState, 2);
    EXPECT_TRUE(held.leftHeld);
    EXPECT_FALSE(held.rightHeld);
    keys.keys[SDLK_w] = 0;
    // SDLK_a, the old left key, is still down here, so this shows that it no longer steers once
    // SDLK_w is up.
    EXPECT_FALSE(HeldControls(GameAssets::keyState, 2).leftHeld);
    // The settings are global; without this the chosen keys would carry over into later tests in
    // the same run.
    GameAssets::settings = kept;
}

}  // namespace
