// The baselines the computers are measured against: greedy drops its block where the top stands
// highest among the places it can still reach, random changes its keys only every 300 ms and
// never holds both, idle never presses anything.
#include "sim_baselines.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "play/player_field.h"
#include "support/play_fixtures.h"

namespace {

// A 2 x 1 block falling at column 29, row 10, over a floor-standing column of height rows at
// pileColumn (no pile when height is 0).
void BuildField(PlayerField& field, int32_t pileColumn, int32_t height) {
    if (height > 0) {
        std::vector<std::string> rows(static_cast<size_t>(height), "#");
        PlaceBlock(field, *MakeShape(rows), pileColumn, fieldRows - height);
    }
    field.fallingBlock = MakeShape({"##"});
    field.fallingBlock->column = 29;
    field.fallingBlock->row = 10;
}

TEST(GreedyChoice, StandsOnTheHighestPlaceItCanReach) {
    struct Case {
        int32_t pileColumn;
        int32_t height;
        int32_t expected;
    };
    // An empty floor: it stays. A near column: on top of it, the nearer of the two columns that
    // put a cell over it. A column beyond reach (too far to get to in the rows left): it stays.
    for (const Case c : {Case{0, 0, 29}, Case{20, 20, 20}, Case{40, 20, 39}, Case{2, 68, 29}}) {
        SCOPED_TRACE(testing::Message() << "column " << c.pileColumn << " height " << c.height);
        PlayerField field(1, 1);
        BuildField(field, c.pileColumn, c.height);
        EXPECT_EQ(ChooseGreedyTarget(field), c.expected);
    }
}

TEST(GreedySteering, HoldsTheKeyTowardItsTarget) {
    PlayerField field(1, 1);
    BuildField(field, 20, 20);
    BaselinePlayer greedy = MakeBaselinePlayer(BaselineKind::Greedy, 1, 1);
    const FieldControls controls = SteerBaseline(greedy, field, 16);
    EXPECT_TRUE(controls.leftHeld);
    EXPECT_FALSE(controls.rightHeld);
    field.fallingBlock->column = 20;
    const FieldControls there = SteerBaseline(greedy, field, 16);
    EXPECT_FALSE(there.leftHeld || there.rightHeld);
}

TEST(RandomSteering, ChangesItsKeysOnlyEvery300MsAndNeverHoldsBoth) {
    PlayerField field(1, 1);
    BuildField(field, 0, 0);
    BaselinePlayer random = MakeBaselinePlayer(BaselineKind::Random, 3, 2);
    std::set<std::pair<bool, bool>> seen;
    FieldControls previous;
    int32_t changes = 0;
    // Frames of 20 ms: the keys of the frame starting at startMs.
    for (int32_t startMs = 0; startMs < 12000; startMs += 20) {
        const FieldControls controls = SteerBaseline(random, field, 20);
        ASSERT_FALSE(controls.leftHeld && controls.rightHeld);
        if (startMs > 0 &&
            (controls.leftHeld != previous.leftHeld || controls.rightHeld != previous.rightHeld)) {
            ASSERT_EQ(startMs % randomHoldMs, 0) << "changed at " << startMs << " ms";
            ++changes;
        }
        seen.insert({controls.leftHeld, controls.rightHeld});
        previous = controls;
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_GT(changes, 10);
}

TEST(IdleSteering, NeverPressesAKey) {
    PlayerField field(1, 1);
    BuildField(field, 20, 20);
    BaselinePlayer idle = MakeBaselinePlayer(BaselineKind::Idle, 1, 1);
    for (int32_t frame = 0; frame < 100; ++frame) {
        const FieldControls controls = SteerBaseline(idle, field, 16);
        ASSERT_FALSE(controls.leftHeld || controls.rightHeld);
    }
}

}  // namespace
