// Load sums over the resting relation: the worked examples, broken blocks, the refusal of cycles
// and the agreement of the evaluated sums with the plain recursion, bit for bit.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "blocks/block.h"
#include "blocks/resting_relation.h"
#include "support/play_fixtures.h"

namespace {

TEST(BlockLoad, FreeBlockPassesItsWeightAndFeelsNoPressure) {
    auto block = MakeShape({"##"}, 2.5f);
    EXPECT_FLOAT_EQ(block->TransmittedLoad(), 2.5f);
    EXPECT_FLOAT_EQ(block->Pressure(), 0.0f);
}

TEST(BlockLoad, WorkedExamples) {
    // Weight 2 standing with one cell on each of two blocks passes 1 to each.
    auto bridge = MakeShape({"##"}, 2.0f);
    bridge->supportCount = 2;
    bridge->contactCells = 2;
    EXPECT_FLOAT_EQ(bridge->TransmittedLoad(), 1.0f);

    // Weight 3 on a single lower block standing on the floor with two cells: pressure 1.5.
    auto top = MakeShape({"#"}, 3.0f);
    top->supportCount = 1;
    top->contactCells = 1;
    auto base = MakeShape({"##"}, 1.0f);
    base->supportCount = 2;
    base->contactCells = 2;
    base->restingBlocks.push_back(top.get());
    EXPECT_FLOAT_EQ(base->Pressure(), 1.5f);
    EXPECT_FLOAT_EQ(base->TransmittedLoad(), 2.0f);

    // Resting on two blocks with three contact cells, carrying nothing: weight / 2.
    auto wide = MakeShape({"###"}, 5.0f);
    wide->supportCount = 2;
    wide->contactCells = 3;
    EXPECT_FLOAT_EQ(wide->TransmittedLoad(), 2.5f);
    EXPECT_FLOAT_EQ(wide->Pressure(), 0.0f);

    // A load L on a block with four contact cells gives L / 4.
    auto load = MakeShape({"#"}, 6.0f);
    wide->restingBlocks.push_back(load.get());
    wide->contactCells = 4;
    EXPECT_FLOAT_EQ(wide->Pressure(), 1.5f);
}

TEST(BlockLoad, BrokenRestingBlocksAddNothing) {
    auto base = MakeShape({"#"}, 1.0f);
    base->supportCount = 1;
    base->contactCells = 1;
    auto first = MakeShape({"#"}, 4.0f);
    auto second = MakeShape({"#"}, 8.0f);
    base->restingBlocks = {first.get(), second.get()};
    second->alive = false;
    EXPECT_FLOAT_EQ(base->Pressure(), 4.0f);
    EXPECT_FLOAT_EQ(base->TransmittedLoad(), 5.0f);
}

TEST(RestingRelation, RefusesDuplicatesAndCyclesOfAnyLength) {
    auto a = MakeShape({"#"});
    auto b = MakeShape({"#"});
    auto c = MakeShape({"#"});
    EXPECT_TRUE(AddResting(*a, b.get()));   // b rests on a
    EXPECT_FALSE(AddResting(*a, b.get()));  // once per supporter
    EXPECT_TRUE(AddResting(*b, c.get()));   // c rests on b
    EXPECT_FALSE(AddResting(*b, a.get()));  // a would rest on what it carries
    EXPECT_FALSE(AddResting(*c, a.get()));  // a ring of three
    EXPECT_FALSE(AddResting(*a, a.get()));
    EXPECT_TRUE(AddResting(*a, c.get()));  // c on a as well: still free of cycles
    EXPECT_EQ(a->restingBlocks, (std::vector<Block*>{b.get(), c.get()}));
    // A broken block links nothing: c still rests on a directly, but no longer through b.
    b->alive = false;
    EXPECT_TRUE(Carries(*a, c.get()));
    EXPECT_FALSE(Carries(*a, b.get()));
    EXPECT_FALSE(Carries(*c, a.get()));
    EXPECT_TRUE(Carries(*c, c.get()));
}

// The load sums as plain recursion, once per path.
float ReferenceLoad(const Block& block) {
    float sum = block.weight;
    for (const Block* above : block.restingBlocks) {
        if (above->alive) {
            sum += ReferenceLoad(*above);
        }
    }
    return block.supportCount == 0 ? sum : sum / block.supportCount;
}

float ReferencePressure(const Block& block) {
    if (block.supportCount == 0) {
        return 0.0f;
    }
    float sum = 0.0f;
    for (const Block* above : block.restingBlocks) {
        if (above->alive) {
            sum += ReferenceLoad(*above);
        }
    }
    return sum / block.contactCells;
}

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Hooked shapes: d rested on y and x on d. Once d has broken, y may hook onto x (its stale list
// still names x), and the load of y reaches x and the block under it.
TEST(RestingRelation, APathThroughABrokenBlockIsNoCycle) {
    auto base = MakeShape({"####"}, 1.0f);
    auto x = MakeShape({"##"}, 2.0f);
    auto d = MakeShape({"##"}, 3.0f);
    auto y = MakeShape({"###"}, 4.0f);
    ASSERT_TRUE(AddResting(*y, d.get()));
    ASSERT_TRUE(AddResting(*d, x.get()));
    ASSERT_TRUE(AddResting(*base, x.get()));
    EXPECT_FALSE(AddResting(*x, y.get()));  // while d stands, y carries x
    d->alive = false;
    EXPECT_TRUE(AddResting(*x, y.get()));
    EXPECT_FALSE(AddResting(*y, x.get()));  // now x carries y
    base->supportCount = 4;
    base->contactCells = 4;
    x->supportCount = 1;
    x->contactCells = 2;
    y->supportCount = 1;
    y->contactCells = 1;
    EXPECT_FLOAT_EQ(x->Pressure(), 2.0f);
    EXPECT_FLOAT_EQ(base->Pressure(), 6.0f / 4.0f);
    for (const Block* block : {base.get(), x.get(), y.get()}) {
        EXPECT_TRUE(SameBits(block->TransmittedLoad(), ReferenceLoad(*block)));
        EXPECT_TRUE(SameBits(block->Pressure(), ReferencePressure(*block)));
    }
}

TEST(BlockLoad, AgreesBitForBitWithThePlainRecursionOnARandomPile) {
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> weights(0.1f, 9.9f);
    constexpr int layers = 12;
    constexpr int perLayer = 7;
    std::vector<std::unique_ptr<Block>> pile;
    for (int i = 0; i < layers * perLayer; ++i) {
        pile.push_back(MakeShape({"####"}, weights(random)));
        pile.back()->alive = random() % 9 != 0;
    }
    // Every block rests on one to three blocks of the layer below; some stand on the floor too.
    for (int layer = 1; layer < layers; ++layer) {
        for (int i = 0; i < perLayer; ++i) {
            Block& block = *pile[layer * perLayer + i];
            const int supports = 1 + static_cast<int>(random() % 3);
            for (int s = 0; s < supports; ++s) {
                AddResting(*pile[(layer - 1) * perLayer + (i + s) % perLayer], &block);
            }
            block.supportCount = supports + static_cast<int>(random() % 2);
            block.contactCells = block.supportCount + static_cast<int>(random() % 5);
        }
    }
    for (int i = 0; i < perLayer; ++i) {
        pile[i]->supportCount = 2;
        pile[i]->contactCells = 3;
    }
    for (const auto& block : pile) {
        EXPECT_TRUE(SameBits(block->TransmittedLoad(), ReferenceLoad(*block)));
        EXPECT_TRUE(SameBits(block->Pressure(), ReferencePressure(*block)));
    }
    // Changing a count between two calls is seen by the next call: nothing is kept across calls.
    pile[perLayer * (layers - 1)]->supportCount += 3;
    for (const auto& block : pile) {
        EXPECT_TRUE(SameBits(block->Pressure(), ReferencePressure(*block)));
    }
}

}  // namespace
