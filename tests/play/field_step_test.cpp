// The rules of one field step with chosen keys and frame times: sideways pacing and walls, the fall
// timer, landing, spawning and the view, settling, overload, breaking, the cascade and the win.
#include "play/field_step.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "blocks/block_draws.h"
#include "play/player_field.h"
#include "shell/ground/game_assets.h"
#include "support/play_fixtures.h"

namespace {

// With a single shape in the catalogue, each draw gives the same block whatever the seed. A
// capacity of 1000 keeps it from being overloaded in these tests.
std::vector<std::unique_ptr<Block>> OnePrototype(const std::vector<std::string>& rows) {
    std::vector<std::unique_ptr<Block>> prototypes;
    prototypes.push_back(MakeShape(rows, 1.0f, 1000.0f, 30.0f));
    GivePictures(*prototypes.back(), 0x3060c0);
    return prototypes;
}

// A field in quadrant 1 after its first step, whose falling block is a copy of the one prototype.
class FieldStepTest : public testing::Test {
  protected:
    explicit FieldStepTest(const std::vector<std::string>& rows = {"##"})
        : catalogue(OnePrototype(rows)) {}

    void SetUp() override {
        OpenTestScreen();
        field.ResetForGame();
        ASSERT_TRUE(field.Step(0, draws));
        ASSERT_NE(field.fallingBlock, nullptr);
    }

    Block& Falling() { return *field.fallingBlock; }

    TestCatalogue catalogue;
    FakeKeys keys;
    BlockDraws draws{7};
    PlayerField field{1, 1};
};

TEST_F(FieldStepTest, FirstBlockEntersAboveSpawnRowCentredWithTheViewOnIt) {
    // One row high above spawn row 68 gives 67, and two columns wide gives 30 - 1 = 29. The view
    // stands 12 columns left of and 6 rows above the block.
    EXPECT_EQ(Falling().row, 67);
    EXPECT_EQ(Falling().column, 29);
    EXPECT_EQ(field.viewColumn, 17);
    EXPECT_EQ(field.viewRow, 61);
    EXPECT_EQ(field.spawnRow, 68);
    EXPECT_FALSE(field.stepLanded);
}

TEST_F(FieldStepTest, HeldKeyMovesAtOnceThenEveryFiftyMilliseconds) {
    field.leftHeld = true;
    const int32_t expectedColumns[] = {28, 28, 28, 28, 27, 27, 27, 27, 26};
    for (int32_t expected : expectedColumns) {
        field.Step(16, draws);
        EXPECT_EQ(Falling().column, expected);
    }
}

struct SidewaysCase {
    const char* shape;
    int32_t startColumn;
    bool left;
    bool right;
    int32_t endColumn;
    int32_t moveDelay;
};

class SidewaysTest : public testing::TestWithParam<SidewaysCase> {};

TEST_P(SidewaysTest, SolidCellsStayInsideTheField) {
    const SidewaysCase c = GetParam();
    OpenTestScreen();
    TestCatalogue catalogue(OnePrototype({c.shape}));
    BlockDraws draws;
    PlayerField field(1, 1);
    field.ResetForGame();
    field.Step(0, draws);
    field.fallingBlock->column = c.startColumn;
    field.leftHeld = c.left;
    field.rightHeld = c.right;
    field.Step(0, draws);
    EXPECT_EQ(field.fallingBlock->column, c.endColumn);
    EXPECT_EQ(field.moveDelay, c.moveDelay);
}

// Column 59 is the last one. A blocked move shows as a moveDelay of 0. In the final case the left
// move is blocked by the wall and the right one still succeeds, which ends at column 1.
INSTANTIATE_TEST_SUITE_P(Walls, SidewaysTest,
                         testing::Values(SidewaysCase{".#", 0, true, false, -1,
                                                      50},  // an empty column may leave
                                         SidewaysCase{".#", -1, true, false, -1, 0},
                                         SidewaysCase{"##", 0, true, false, 0, 0},
                                         SidewaysCase{"#.", 58, false, true, 59, 50},
                                         SidewaysCase{"#.", 59, false, true, 59, 0},
                                         SidewaysCase{"##", 58, false, true, 58, 0},
                                         // Both keys: left and back right in one step.
                                         SidewaysCase{"##", 20, true, true, 20, 50},
                                         SidewaysCase{"##", 0, true, true, 1, 50}));

TEST_F(FieldStepTest, PlacedBlockBarsTheWay) {
    auto shape = MakeShape({"#"});
    PlaceBlock(field, *shape, Falling().column - 1, Falling().row);
    field.leftHeld = true;
    field.Step(0, draws);
    EXPECT_EQ(Falling().column, 29);
    EXPECT_EQ(field.moveDelay, 0);
    field.leftHeld = false;
    field.rightHeld = true;
    field.Step(0, draws);
    EXPECT_EQ(Falling().column, 30);
}

TEST_F(FieldStepTest, LongFrameMovesOneRowAndTheOvershootCarriesOver) {
    const int32_t start = Falling().row;
    struct Frame {
        int32_t ms;
        int32_t rowsMoved;
        int32_t timer;
    };
    const Frame frames[] = {{450, 1, -50}, {20, 2, 130}, {20, 2, 110}, {20, 2, 90}, {20, 2, 70},
                            {20, 2, 50},   {20, 2, 30},  {20, 2, 10},  {20, 3, 190}};
    for (const Frame& frame : frames) {
        field.Step(frame.ms, draws);
        EXPECT_EQ(Falling().row - start, frame.rowsMoved);
        EXPECT_EQ(field.fallTimer, frame.timer);
    }
}

// Frames as long as an elapsed time can be, one after another: the carried overshoot stops at the
// timer's bottom instead of wrapping round, and the block still falls a row a step.
TEST_F(FieldStepTest, TheLongestFramesNeverWrapTheFallTimer) {
    const int32_t start = Falling().row;
    for (int32_t step = 1; step <= 3; ++step) {
        ASSERT_TRUE(field.Step(INT32_MAX, draws));
        ASSERT_NE(field.fallingBlock, nullptr);
        EXPECT_EQ(Falling().row - start, step);
    }
    // At the bottom before the row's interval is added back.
    EXPECT_EQ(field.fallTimer, INT32_MIN + 2 * fallIntervalMs);
    field.Step(20, draws);
    EXPECT_EQ(field.fallTimer, INT32_MIN + 2 * fallIntervalMs - 20 + fallIntervalMs);
}

TEST_F(FieldStepTest, LandingOnTwoBlocksRegistersWithBothAndSpawnsBeforeCounting) {
    auto cell = MakeShape({"#"});
    Block* left = PlaceBlock(field, *cell, 29, 79);
    Block* right = PlaceBlock(field, *cell, 30, 79);
    field.Step(0, draws);  // the settle passes count the two blocks: the next spawn row is 67
    ASSERT_EQ(field.spawnRow, 67);
    Block* falling = field.fallingBlock.get();
    falling->row = 77;
    field.Step(200, draws);
    EXPECT_EQ(falling->row, 78);
    field.Step(200, draws);
    EXPECT_TRUE(field.stepLanded);
    EXPECT_EQ(falling->row, 78);
    ASSERT_EQ(field.pile.placedBlocks.size(), 3u);
    EXPECT_EQ(field.pile.placedBlocks.back().get(), falling);
    EXPECT_EQ(left->restingBlocks, std::vector<Block*>{falling});
    EXPECT_EQ(right->restingBlocks, std::vector<Block*>{falling});
    // The new block entered above row 67, not above the landed block's 78 - 12.
    EXPECT_EQ(field.fallingBlock->row, 66);
    EXPECT_EQ(field.spawnRow, 66);
}

TEST_F(FieldStepTest, LandsOnAPlacedBlockWhereItNowStands) {
    auto cell = MakeShape({"#"});
    Block* placed = PlaceBlock(field, *cell, 29, 79);
    field.Step(0, draws);
    // Moved between two steps through the pile, as a drop moves it: the index must follow.
    const uint32_t order = field.pile.Lift(*placed);
    placed->row = 70;
    field.pile.Place(*placed, order);
    Block* falling = field.fallingBlock.get();
    falling->row = 69;
    field.Step(200, draws);  // lands on it at row 69; the settle passes then drop both to the floor
    EXPECT_TRUE(field.stepLanded);
    ASSERT_EQ(field.pile.placedBlocks.size(), 2u);
    EXPECT_EQ(field.pile.placedBlocks.back().get(), falling);
}

TEST_F(FieldStepTest, LandingOnTheFloorRegistersNowhere) {
    Block* falling = field.fallingBlock.get();
    falling->row = 79;
    field.Step(200, draws);
    EXPECT_TRUE(field.stepLanded);
    ASSERT_EQ(field.pile.placedBlocks.size(), 1u);
    EXPECT_EQ(falling->row, 79);
    EXPECT_EQ(falling->supportCount, 2);
    EXPECT_EQ(falling->contactCells, 2);
    field.Step(0, draws);
    EXPECT_FALSE(field.stepLanded);
}

struct ViewCase {
    int32_t column;
    int32_t row;
    int32_t viewRowBefore;
    int32_t viewColumn;
    int32_t viewRow;
};

class ViewTest : public FieldStepTest, public testing::WithParamInterface<ViewCase> {};

TEST_P(ViewTest, FollowsTheFallingBlockWithinTheField) {
    const ViewCase c = GetParam();
    Falling().column = c.column;
    Falling().row = c.row;
    field.viewRow = c.viewRowBefore;
    field.Step(0, draws);
    EXPECT_EQ(field.viewColumn, c.viewColumn);
    EXPECT_EQ(field.viewRow, c.viewRow);
}

// Column 55 asks for 43 and row 75 for 69, which are held at 35 and 62. A block at row 20 asks for
// 14, but the view stays at 30.
INSTANTIATE_TEST_SUITE_P(Clamps, ViewTest,
                         testing::Values(ViewCase{20, 30, 0, 8, 24}, ViewCase{5, 3, 0, 0, 0},
                                         ViewCase{55, 75, 0, 35, 62}, ViewCase{47, 20, 30, 35, 30},
                                         ViewCase{-1, -5, 0, 0, 0}));

TEST_F(FieldStepTest, SpawnRowFollowsThePileTopButNotBelowZero) {
    auto tall = MakeShape({"#", "#", "#", "#", "#", "#", "#", "#", "#", "#"});
    PlaceBlock(field, *tall, 2, 70);
    field.Step(0, draws);
    EXPECT_EQ(field.spawnRow, 58);
    PlaceBlock(field, *tall, 4, 8);  // hangs in the air, drops in this step after counting
    field.Step(0, draws);
    EXPECT_EQ(field.spawnRow, 0);
}

// Three blocks: a wide base on the floor, a weak cell on it and a heavy bar resting only on the
// cell, listed before the cell so that only the cascade pass lets the bar drop.
class CascadeTest : public FieldStepTest {
  protected:
    void SetUp() override {
        FieldStepTest::SetUp();
        auto wide = MakeShape({"####"}, 1.0f, 1000.0f, 30.0f);
        auto weak = MakeShape({"#"}, 1.0f, 1.0f, 1.0f);
        auto heavy = MakeShape({"####"}, 5.0f, 1000.0f, 30.0f);
        base = PlaceBlock(field, *wide, 0, 79);
        bar = PlaceBlock(field, *heavy, 0, 77);
        cell = PlaceBlock(field, *weak, 0, 78);
        field.Step(0, draws);
        field.Step(0, draws);
    }

    Block* base = nullptr;
    Block* bar = nullptr;
    Block* cell = nullptr;
};

TEST_F(CascadeTest, BrokenSupportDropsWhatItCarriedInTheSameStep) {
    ASSERT_TRUE(cell->overloaded);
    EXPECT_EQ(field.score, 20 + 40 + 30);
    field.Step(10, draws);
    EXPECT_FALSE(cell->alive);
    EXPECT_TRUE(field.stepLanded);
    ASSERT_EQ(field.pile.placedBlocks.size(), 2u);
    EXPECT_EQ(field.pile.brokenBlocks.size(), 1u);
    EXPECT_EQ(bar->row, 78);
    EXPECT_EQ(bar->supportCount, 1);
    EXPECT_EQ(bar->contactCells, 4);
    EXPECT_EQ(base->restingBlocks, (std::vector<Block*>{cell, bar}));
    EXPECT_EQ(field.score, 20 + 30);
    EXPECT_EQ(field.breakEffects.size(), 1u);
}

TEST(SettleBlock, UnsupportedBlockSinksToTheFloorWithinOneCall) {
    std::vector<std::unique_ptr<Block>> pile;
    pile.push_back(MakeShape({"#.", "##"}));
    pile.back()->row = 10;
    EXPECT_FALSE(SettleBlock(*pile.back(), pile, 16));
    // The shape is two rows high, so with its top at row 78 its bottom cells lie on row 79, the
    // last one.
    EXPECT_EQ(pile.back()->row, 78);
    EXPECT_EQ(pile.back()->supportCount, 2);
    EXPECT_FALSE(SettleBlock(*pile.back(), pile, 16));
    EXPECT_EQ(pile.back()->row, 78);
}

TEST(SettleBlock, RegistersOnceAndNeverAcrossAnInterlock) {
    std::vector<std::unique_ptr<Block>> pile;
    pile.push_back(MakeShape({"#"}));
    pile.push_back(MakeShape({"#"}));
    Block& lower = *pile[0];
    Block& upper = *pile[1];
    lower.row = 79;
    upper.row = 78;
    SettleBlock(upper, pile, 0);
    SettleBlock(upper, pile, 0);
    EXPECT_EQ(lower.restingBlocks, std::vector<Block*>{&upper});
    // Pushed into each other (a sinking block), the lower one does not rest on its load.
    lower.row = 77;
    upper.row = 78;
    SettleBlock(lower, pile, 0);
    EXPECT_TRUE(upper.restingBlocks.empty());
    EXPECT_EQ(lower.supportCount, 1);
}

TEST(SettleBlock, ABlockOverflowingAFullCellCountsOnceWhereItEnteredBefore) {
    std::vector<std::unique_ptr<Block>> pile;
    for (const char* shape : {"#", "#", "##", "#"}) {
        pile.push_back(MakeShape({shape}));
    }
    // Two blocks fill cell (5, 79); the bar's second cell meets it after its first entered (4, 79).
    pile[0]->column = pile[1]->column = 5;
    pile[2]->column = 4;
    pile[0]->row = pile[1]->row = pile[2]->row = 79;
    Block& top = *pile[3];
    top.column = 4;
    top.row = 78;
    // The top block is one cell wide over column 4, where just the bar lies. The crowded cell at
    // column 5 must add nothing to its counts.
    SettleBlock(top, pile, 0);
    EXPECT_EQ(top.supportCount, 1);
    EXPECT_EQ(top.contactCells, 1);
}

// A base of strength 30 and capacity 1 carrying a weight of 5 on one cell.
class OverloadTest : public FieldStepTest {
  protected:
    void Build(float capacity) {
        auto weakBase = MakeShape({"#"}, 1.0f, capacity, 30.0f);
        auto load = MakeShape({"#"}, 5.0f, 1000.0f, 30.0f);
        base = PlaceBlock(field, *weakBase, 0, 79);
        PlaceBlock(field, *load, 0, 78);
        field.Step(0, draws);  // the load registers on the base; no pressure yet
        ASSERT_FALSE(base->overloaded);
    }

    Block* base = nullptr;
};

TEST_F(OverloadTest, PressureEqualToCapacityIsBorne) {
    Build(5.0f);
    field.Step(100, draws);
    EXPECT_FALSE(base->overloaded);
    EXPECT_FALSE(field.stepCracked);
    EXPECT_FLOAT_EQ(base->strength, 30.0f);
}

struct BreakCase {
    int32_t frameMs;
    int32_t breakingStep;
};

class BreakTimingTest : public OverloadTest, public testing::WithParamInterface<BreakCase> {};

TEST_P(BreakTimingTest, BreaksWhenTheOverloadedTimeReachesTenTimesTheStrength) {
    Build(1.0f);
    const BreakCase c = GetParam();
    for (int32_t step = 1; step < c.breakingStep; ++step) {
        field.Step(c.frameMs, draws);
        ASSERT_TRUE(base->alive) << "step " << step;
        EXPECT_EQ(field.stepCracked, step == 1);
        EXPECT_FALSE(field.stepLanded);
    }
    field.Step(c.frameMs, draws);
    EXPECT_FALSE(base->alive);
    EXPECT_TRUE(field.stepLanded);
    EXPECT_EQ(field.pile.placedBlocks.size(), 1u);
    EXPECT_EQ(field.pile.placedBlocks[0]->row, 79);  // the load dropped onto the floor
}

// Strength 30 lasts 300 ms. Eighteen frames of 16 ms take 28.8 and the nineteenth passes 30; one
// frame of 299 ms leaves about 0.1, so a second is needed.
INSTANTIATE_TEST_SUITE_P(Frames, BreakTimingTest,
                         testing::Values(BreakCase{100, 3}, BreakCase{16, 19}, BreakCase{300, 1},
                                         BreakCase{299, 2}));

// In pile order: a weak post B and a floor block Y; a bar X on B and on a cell Z that stands on Y.
// When B breaks, X passes all its weight to Z in the same pass, after Y already summed X's load
// with the old divisor.
TEST_F(FieldStepTest, BreakChangesTheDivisorOfWhatItCarriedWithinThePass) {
    auto post = MakeShape({"#", "#"}, 1.0f, 1.0f, 1.0f);
    auto floorBlock = MakeShape({"##"}, 1.0f, 1000.0f, 30.0f);
    auto bar = MakeShape({"###"}, 10.0f, 1000.0f, 30.0f);
    auto cell = MakeShape({"#"}, 1.0f, 7.0f, 30.0f);
    Block* b = PlaceBlock(field, *post, 10, 78);
    PlaceBlock(field, *floorBlock, 12, 79);
    Block* x = PlaceBlock(field, *bar, 10, 77);
    Block* z = PlaceBlock(field, *cell, 12, 78);
    field.Step(0, draws);
    field.Step(0, draws);
    ASSERT_EQ(x->supportCount, 2);
    ASSERT_FALSE(z->overloaded);
    field.Step(10, draws);
    EXPECT_FALSE(b->alive);
    EXPECT_EQ(x->supportCount, 1);
    EXPECT_TRUE(z->overloaded);
    EXPECT_FLOAT_EQ(z->strength, 29.0f);
}

TEST_F(FieldStepTest, SeveralBreaksMakeOneHitAndOneEffectEach) {
    auto weakBase = MakeShape({"#"}, 1.0f, 1.0f, 1.0f);
    auto load = MakeShape({"#"}, 5.0f, 1000.0f, 30.0f);
    for (int32_t column : {0, 5, 10}) {
        PlaceBlock(field, *weakBase, column, 79);
        PlaceBlock(field, *load, column, 78);
    }
    field.Step(0, draws);
    field.Step(0, draws);
    EXPECT_TRUE(field.stepCracked);
    EXPECT_FALSE(field.stepLanded);
    field.Step(10, draws);
    EXPECT_TRUE(field.stepLanded);
    EXPECT_FALSE(field.stepCracked);
    EXPECT_EQ(field.breakEffects.size(), 3u);
    EXPECT_EQ(field.pile.placedBlocks.size(), 3u);
}

TEST_F(FieldStepTest, NoFallingBlockSkipsKeysAndFallForTheFirstStep) {
    field.ResetForGame();
    field.leftHeld = true;
    ASSERT_TRUE(field.Step(1000, draws));
    EXPECT_EQ(field.fallingBlock->column, 29);
    EXPECT_EQ(field.fallingBlock->row, 67);
    EXPECT_EQ(field.moveDelay, 0);
}

TEST(FieldStepWithoutPrototypes, PlaysOnWithNothingFalling) {
    OpenTestScreen();
    BlockDraws draws;
    PlayerField field(2, 2);
    field.ResetForGame();
    field.leftHeld = true;
    EXPECT_TRUE(field.Step(250, draws));
    EXPECT_TRUE(field.Step(250, draws));
    EXPECT_EQ(field.fallingBlock, nullptr);
    EXPECT_EQ(field.spawnRow, 68);
    // Nothing falls to pay the overshoot off: it stops at the timer's bottom.
    for (int32_t step = 0; step < 3; ++step) {
        EXPECT_TRUE(field.Step(INT32_MAX, draws));
    }
    EXPECT_EQ(field.fallTimer, INT32_MIN + fallIntervalMs);
}

class WinTest : public FieldStepTest {
  protected:
    WinTest() : FieldStepTest({"#"}) {}
};

TEST_F(WinTest, NextBlockMeetingThePileWinsAndTheStepStopsThere) {
    field.ResetForGame();
    auto cell = MakeShape({"#"});
    PlaceBlock(field, *cell, 30, 67);
    field.score = 123;
    field.wins = 4;
    SDL_Rect clip{1, 2, 3, 4};
    SDL_SetClipRect(GameAssets::screen, &clip);
    EXPECT_FALSE(field.Step(16, draws));
    EXPECT_EQ(field.wins, 5);
    EXPECT_EQ(field.score, 123);
    EXPECT_FALSE(field.stepLanded);
    SDL_Rect after;
    SDL_GetClipRect(GameAssets::screen, &after);
    EXPECT_EQ(after.x, 1);
    EXPECT_EQ(after.h, 4);
    EXPECT_EQ(ScreenPixel(2, 3), 0u);
}

class TallWinTest : public FieldStepTest {
  protected:
    TallWinTest()
        : FieldStepTest({"#", "#", "#", "#", "#", "#", "#", "#", "#", "#", "#", "#", "#"}) {}
};

TEST_F(TallWinTest, BlockTallerThanTwelveRowsWinsAsItLandsWithoutScoring) {
    int32_t steps = 0;
    while (field.Step(200, draws)) {
        ASSERT_LT(++steps, 20);
    }
    EXPECT_EQ(field.wins, 1);
    EXPECT_EQ(field.pile.placedBlocks.size(), 1u);
    EXPECT_EQ(field.score, 0);
}

}  // namespace
