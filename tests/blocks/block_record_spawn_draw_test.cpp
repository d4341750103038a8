// Live copies of prototypes and the picture a block shows for the strength it has lost.
#include <gtest/gtest.h>

#include <cstdlib>

#include "blocks/block.h"
#include "blocks/block_catalogue.h"
#include "blocks/block_draws.h"
#include "shell/ground/game_assets.h"
#include "support/play_fixtures.h"

namespace {

// Builds a solid two-row prototype for each width, in the order given, so a prototype's position
// in the list is its catalogue index. The numbers given to MakeShape are the weight 2, capacity 3
// and strength 40 that the copy test below expects back.
std::vector<std::unique_ptr<Block>> PrototypesOfWidths(std::vector<int32_t> widths) {
    std::vector<std::unique_ptr<Block>> prototypes;
    for (int32_t width : widths) {
        prototypes.push_back(
            MakeShape({std::string(width, '#'), std::string(width, '#')}, 2.0f, 3.0f, 40.0f));
        GivePictures(*prototypes.back(), 0x102030);
        // A name on the prototype lets the copy test tell an uncopied name from one that was empty
        // to begin with.
        prototypes.back()->imageName = "piece.png";
    }
    return prototypes;
}

// The column is 30 less half the width, rounded down: width 1 gives 30 - 0 = 30, and widths 4 and
// 5 both give 30 - 2 = 28. The row is two less than the first argument, the height of these
// prototypes: 68 gives 66.
TEST(BlockSpawn, CentresEachWidthOnColumnThirtyAboveTheBottomRow) {
    BlockDraws draws;
    TestCatalogue catalogue(PrototypesOfWidths({1, 4, 5}));
    const int32_t expectedColumns[] = {30, 28, 28};
    for (int32_t index = 0; index < 3; ++index) {
        auto block = Block::SpawnFrom(68, index, draws);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->column, expectedColumns[index]);
        EXPECT_EQ(block->row, 66);
    }
    // A start above row 0 is not refused: 0 - 2 gives row -2.
    EXPECT_EQ(Block::SpawnFrom(0, 0, draws)->row, -2);
}

TEST(BlockSpawn, CopiesTheShapeAndSharesThePictures) {
    BlockDraws draws;
    TestCatalogue catalogue(PrototypesOfWidths({3}));
    const Block& prototype = *GameAssets::blockCatalogue[0];
    {
        // The inner scope destroys the copy before the prototype's picture is looked at again.
        auto block = Block::SpawnFrom(40, 0, draws);
        EXPECT_TRUE(block->alive);
        EXPECT_TRUE(block->imageName.empty());
        EXPECT_EQ(block->cells, prototype.cells);
        EXPECT_EQ(block->image, prototype.image);
        EXPECT_EQ(block->damageImages, prototype.damageImages);
        EXPECT_FLOAT_EQ(block->strength, 40.0f);
        EXPECT_FLOAT_EQ(block->initialStrength, 40.0f);
        EXPECT_FLOAT_EQ(block->weight, 2.0f);
        EXPECT_FLOAT_EQ(block->capacity, 3.0f);
        EXPECT_TRUE(block->restingBlocks.empty());
    }
    // Releasing the copy left the prototype's picture usable.
    EXPECT_EQ(prototype.image->w, 48);
}

// Widths run from 1 to 7 in catalogue order, so the spawned width reveals the index chosen: a draw
// of 9 gives 9 % 7 = 2, hence width 3.
TEST(BlockSpawn, RandomChoiceTakesTheNextRandomValueModuloTheCatalogueSize) {
    TestCatalogue catalogue(PrototypesOfWidths({1, 2, 3, 4, 5, 6, 7}));
    for (unsigned seed : {1u, 2u, 77u}) {
        BlockDraws draws(seed);
        const int32_t expectedWidth =
            1 + static_cast<int32_t>(static_cast<unsigned>(DrawBlockNumber(draws)) % 7u);
        // Computing the expectation used up a draw; seeding again rewinds, so SpawnFrom meets that
        // same value.
        draws = BlockDraws(seed);
        EXPECT_EQ(Block::SpawnFrom(68, -1, draws)->width, expectedWidth);
    }
}

// The draws are the C library's rand() after srand() of the same seed (0 taken as 1, seeds above
// 2^31 as the library takes them), and a copy draws on by itself from where it was copied.
TEST(BlockDraws, FollowTheCLibraryGeneratorAndCopyAsValues) {
    for (uint32_t seed : {0u, 1u, 2u, 77u, 20240611u, 0x80000005u, 0xffffffffu}) {
        BlockDraws draws(seed);
        std::srand(seed);
        for (int32_t i = 0; i < 500; ++i) {
            ASSERT_EQ(DrawBlockNumber(draws), std::rand()) << "seed " << seed << " draw " << i;
        }
        BlockDraws copy = draws;
        // Drawn once and kept, because a second std::rand() would move the library's generator
        // past the value both objects must give.
        const int32_t next = std::rand();
        EXPECT_EQ(DrawBlockNumber(copy), next);
        EXPECT_EQ(DrawBlockNumber(draws), next);
    }
    BlockDraws unseeded;
    std::srand(1);
    EXPECT_EQ(DrawBlockNumber(unseeded), std::rand());
}

// Index -1 asks for a random choice, which must give null while the catalogue is empty. With one
// prototype, 1 is just past the end, and -2 is an invalid index, not another way to ask for a
// random one.
TEST(BlockSpawn, GivesNothingWithoutAPrototypeToCopy) {
    BlockDraws draws;
    EXPECT_EQ(Block::SpawnFrom(68, -1, draws), nullptr);
    TestCatalogue catalogue(PrototypesOfWidths({2}));
    EXPECT_EQ(Block::SpawnFrom(68, 1, draws), nullptr);
    EXPECT_EQ(Block::SpawnFrom(68, -2, draws), nullptr);
}

TEST(BlockCopyShape, LeavesPositionStateAndListsAlone) {
    auto prototype = MakeShape({"##"}, 1.0f, 2.0f, 9.0f);
    Block block;
    block.alive = false;
    block.column = 7;
    block.row = -3;
    block.supportCount = 2;
    block.contactCells = 4;
    block.overloaded = true;
    block.imageName = "kept";
    block.restingBlocks.push_back(prototype.get());
    block.CopyShapeFrom(*prototype);
    EXPECT_FALSE(block.alive);
    EXPECT_EQ(block.column, 7);
    EXPECT_EQ(block.row, -3);
    EXPECT_EQ(block.supportCount, 2);
    EXPECT_EQ(block.contactCells, 4);
    EXPECT_TRUE(block.overloaded);
    EXPECT_EQ(block.imageName, "kept");
    EXPECT_EQ(block.restingBlocks.size(), 1u);
    // The width shows that the shape did arrive while the fields above stayed as set.
    EXPECT_EQ(block.width, 2);
}

struct DamageCase {
    float strength;
    int32_t damageIndex;  // -1: the intact picture
};

class DamagePictureTest : public testing::TestWithParam<DamageCase> {};

// With an initial strength of 30 and five damage pictures, each covers a loss of 6, rounded down:
// 24.5 has lost 5.5 and shows picture 0, 24 has lost exactly 6 and shows 1, 15 has lost 15 and
// shows 2. Strength at or above the initial value shows the intact picture.
TEST_P(DamagePictureTest, ShowsTheShareOfStrengthLost) {
    auto block = MakeShape({"#"});
    GivePictures(*block, 0xaa0000);
    block->initialStrength = 30.0f;
    block->strength = GetParam().strength;
    const int32_t index = GetParam().damageIndex;
    EXPECT_EQ(block->CurrentImage(), index < 0 ? block->image : block->damageImages[index]);
    FreePictures(*block);
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, DamagePictureTest,
    testing::Values(DamageCase{30.0f, -1}, DamageCase{31.0f, -1}, DamageCase{29.5f, 0},
                    DamageCase{24.5f, 0}, DamageCase{24.0f, 1}, DamageCase{15.0f, 2},
                    DamageCase{6.5f, 3}, DamageCase{6.0f, 4}, DamageCase{0.001f, 4},
                    // Lost so nearly all that the share rounds to five: the last picture.
                    DamageCase{1e-7f, 4}));

TEST(BlockDamagePicture, PrototypeAndPictureLessBlocksShowTheImage) {
    auto block = MakeShape({"#"}, 1.0f, 1.0f, 30.0f);
    EXPECT_EQ(block->CurrentImage(), nullptr);
    block->initialStrength = 30.0f;
    // A loss of 20 out of 30 would select damage picture 3, but this block was given no pictures,
    // so the result is still null.
    block->strength = 10.0f;
    EXPECT_EQ(block->CurrentImage(), nullptr);
}

// Cells are 16 pixels wide and high, so column 2, row 3 from origin (100, 50) starts at (132, 98).
// One cell by two covers x 132 to 147 and y 98 to 129; the black probes lie one pixel outside each
// edge.
TEST(BlockDraw, BlitsAtTheFieldPositionOnlyWhileAlive) {
    OpenTestScreen();
    auto block = MakeShape({"#", "#"});
    GivePictures(*block, 0x00ff00);
    block->column = 2;
    block->row = 3;
    block->Draw(GameAssets::screen, 100, 50);
    EXPECT_EQ(ScreenPixel(132, 98), 0x00ff00u);
    EXPECT_EQ(ScreenPixel(147, 129), 0x00ff00u);
    EXPECT_EQ(ScreenPixel(131, 98), 0u);
    EXPECT_EQ(ScreenPixel(132, 97), 0u);
    EXPECT_EQ(ScreenPixel(148, 129), 0u);
    EXPECT_EQ(ScreenPixel(132, 130), 0u);

    // Starts again from a black screen, as the green left by the first draw would hide whether the
    // dead block was drawn.
    OpenTestScreen();
    block->alive = false;
    block->Draw(GameAssets::screen, 100, 50);
    EXPECT_EQ(ScreenPixel(132, 98), 0u);
    FreePictures(*block);
}

}  // namespace
