// Cell tests of the block record: single cells, overlap guards and overlap scans.
#include <gtest/gtest.h>

#include "blocks/block.h"
#include "support/play_fixtures.h"

namespace {

struct CellCase {
    int32_t col;
    int32_t row;
    bool solid;
};

class IsSolidTest : public testing::TestWithParam<CellCase> {};

TEST_P(IsSolidTest, AnswersOnlyInsideTheGrid) {
    // 3 wide, 2 high; the last cell of the grid is empty, the first solid.
    auto block = MakeShape({"#.#", "##."});
    const CellCase c = GetParam();
    EXPECT_EQ(block->IsSolid(c.col, c.row), c.solid) << c.col << "," << c.row;
}

INSTANTIATE_TEST_SUITE_P(Cells, IsSolidTest,
                         testing::Values(CellCase{0, 0, true}, CellCase{1, 0, false},
                                         CellCase{2, 0, true}, CellCase{1, 1, true},
                                         CellCase{2, 1, false}, CellCase{-1, 0, false},
                                         CellCase{0, -1, false}, CellCase{3, 0, false},
                                         CellCase{0, 2, false}, CellCase{3, 1, false}));

TEST(BlockOverlap, NeverWithItselfNullOrABrokenBlock) {
    auto block = MakeShape({"##", "##"});
    auto twin = MakeShape({"##", "##"});
    EXPECT_FALSE(block->Overlaps(block.get()));
    EXPECT_FALSE(block->Overlaps(nullptr));
    EXPECT_EQ(block->OverlapCount(block.get()), 0);
    EXPECT_EQ(block->OverlapCount(nullptr), 0);
    ASSERT_TRUE(block->Overlaps(twin.get()));
    twin->alive = false;
    EXPECT_FALSE(block->Overlaps(twin.get()));
    EXPECT_EQ(block->OverlapCount(twin.get()), 0);
    // The receiver's own state does not matter.
    twin->alive = true;
    block->alive = false;
    EXPECT_TRUE(block->Overlaps(twin.get()));
}

TEST(BlockOverlap, TouchingAlongAnEdgeIsNoOverlapUntilMovedDown) {
    auto upper = MakeShape({"###", "#.."});
    auto lower = MakeShape({"#.#", "###"});
    upper->column = 10;
    upper->row = 20;
    lower->column = 10;
    lower->row = 22;
    EXPECT_FALSE(upper->Overlaps(lower.get()));
    EXPECT_EQ(upper->OverlapCount(lower.get()), 0);
    upper->row += 1;
    // Upper's bottom row "#.." meets lower's top row "#.#" in one cell.
    EXPECT_TRUE(upper->Overlaps(lower.get()));
    EXPECT_EQ(upper->OverlapCount(lower.get()), 1);
    upper->row += 1;
    // Now "###" over "#.#" and "#.." over "###".
    EXPECT_EQ(upper->OverlapCount(lower.get()), 3);
    EXPECT_EQ(lower->OverlapCount(upper.get()), 3);
}

TEST(BlockOverlap, EmptyCellsOfInterlockingGridsDoNotCount) {
    // Two hooks whose grids cover the same four cells but whose solid cells never meet.
    auto hook = MakeShape({"#.", "##"});
    auto other = MakeShape({".#", ".."});
    hook->column = other->column = 5;
    hook->row = other->row = -1;
    EXPECT_FALSE(hook->Overlaps(other.get()));
    EXPECT_EQ(hook->OverlapCount(other.get()), 0);
    other->column = 4;
    EXPECT_TRUE(hook->Overlaps(other.get()));
    EXPECT_EQ(hook->OverlapCount(other.get()), 1);
}

TEST(BlockOverloadFlag, IsTakenOnce) {
    auto block = MakeShape({"#"});
    EXPECT_FALSE(block->TakeOverloadBegan());
    block->overloadBegan = true;
    EXPECT_TRUE(block->TakeOverloadBegan());
    EXPECT_FALSE(block->overloadBegan);
    EXPECT_FALSE(block->TakeOverloadBegan());
}

}  // namespace
