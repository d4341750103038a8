// The computer player's decisions on small piles: every strength stacks narrow where the stack
// bears the landing and goes aside where it would break, hard also keeps the tower still to come
// off a block that would not bear it, but grows the tower over a block it must break rather than
// take its block far down; it steers only through the controls it returns, waits as its
// strength says, and decides the same on the same field without touching the field or rand().
#include "play/computer_player.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "blocks/block_draws.h"
#include "play/field_fingerprint.h"
#include "play/field_step.h"
#include "play/player_field.h"
#include "support/play_fixtures.h"

namespace {

constexpr ComputerStrength allStrengths[] = {ComputerStrength::Easy, ComputerStrength::Normal,
                                             ComputerStrength::Hard};

// Registers every block of the pile on what carries it, as the field's settle passes leave it.
void Settle(PlayerField& field) {
    for (int32_t pass = 0; pass < 2; ++pass) {
        for (const auto& block : field.pile.placedBlocks) {
            SettleBlock(*block, field.pile, 0);
        }
    }
}

// A computer of the strength that never misjudges its target.
ComputerPlayer Unerring(ComputerStrength strength) {
    ComputerPlayer computer = MakeComputerPlayer(strength, 1, 1);
    computer.style.mistakePerMille = 0;
    return computer;
}

// A narrow stack of three 2 x 2 blocks over columns 29..30 where blocks enter (rows 74..79), and a
// 2 x 1 bar of the given weight falling at column 25, well above it. With a weak top block, the
// stack's top carries no more than its own weight: the bar would break it.
void BuildNarrowStack(PlayerField& field, float barWeight, bool weakTop) {
    const auto strong = MakeShape({"##", "##"}, 1.0f, 100.0f);
    PlaceBlock(field, *strong, 29, fieldRows - 2);
    PlaceBlock(field, *strong, 29, fieldRows - 4);
    PlaceBlock(field, *MakeShape({"##", "##"}, 1.0f, weakTop ? 0.5f : 100.0f), 29, fieldRows - 6);
    // A strong ledge beside it, four rows lower.
    PlaceBlock(field, *strong, 31, fieldRows - 2);
    Settle(field);
    field.fallingBlock = MakeShape({"##"}, barWeight);
    field.fallingBlock->column = 25;
    field.fallingBlock->row = 40;
}

TEST(ComputerChoice, EachStrengthStacksNarrowWhereSafeAndGoesAsideWhereTheStackWouldBreak) {
    for (const ComputerStrength strength : allStrengths) {
        SCOPED_TRACE(ComputerStrengthName(strength));
        ComputerPlayer computer = Unerring(strength);

        PlayerField safe(1, 1);
        BuildNarrowStack(safe, 40.0f, false);
        const int32_t onTop = ChooseComputerTarget(computer, safe);
        // Any of the columns that stand the bar on the stack's top: the most height there is.
        EXPECT_TRUE(onTop >= 28 && onTop <= 30) << "target " << onTop;

        PlayerField weak(1, 1);
        BuildNarrowStack(weak, 40.0f, true);
        const int32_t aside = ChooseComputerTarget(computer, weak);
        // On the ledge beside it: the stack's top would break and take its two rows with it.
        EXPECT_EQ(aside, 31);
    }
}

// Two stacks ten rows high over the entry columns 29 and 31, their tops level, with a gap between:
// the left one a single strong column, the right one a strong block on a weak one that bears it
// but would not bear the tower still to come. A 1 x 1 block falls at column 34, nearer the right.
void BuildLevelStacks(PlayerField& field) {
    PlaceBlock(field, *MakeShape(std::vector<std::string>(10, "#"), 10.0f, 1000.0f), 29,
               fieldRows - 10);
    PlaceBlock(field, *MakeShape(std::vector<std::string>(5, "#"), 5.0f, 10.0f), 31, fieldRows - 5);
    PlaceBlock(field, *MakeShape(std::vector<std::string>(5, "#"), 5.0f, 1000.0f), 31,
               fieldRows - 10);
    Settle(field);
    field.fallingBlock = MakeShape({"#"}, 1.0f, 1000.0f);
    field.fallingBlock->column = 34;
    field.fallingBlock->row = 40;
}

TEST(ComputerChoice, HardKeepsTheTowerStillToComeOffABlockThatWouldNotBearIt) {
    for (const ComputerStrength strength : allStrengths) {
        SCOPED_TRACE(ComputerStrengthName(strength));
        PlayerField field(1, 1);
        BuildLevelStacks(field);
        ComputerPlayer computer = Unerring(strength);
        // Both tops gain the tower a row; only hard looks further than this landing.
        EXPECT_EQ(ChooseComputerTarget(computer, field),
                  strength == ComputerStrength::Hard ? 29 : 31);
    }
}

// A tower of 38 rows over the entry columns 29..30 whose top eight rows are one block that bears
// no more than its own weight, and a 2 x 1 bar of weight 40 falling well above it at column 25:
// the bar breaks that block wherever it lands on the tower, and the only place aside is the floor,
// 38 rows further down.
void BuildTowerOverWeakBlock(PlayerField& field) {
    PlaceBlock(field, *MakeShape(std::vector<std::string>(30, "##"), 1.0f, 10000.0f), 29,
               fieldRows - 30);
    PlaceBlock(field, *MakeShape(std::vector<std::string>(8, "##"), 1.0f, 0.5f), 29,
               fieldRows - 38);
    Settle(field);
    field.fallingBlock = MakeShape({"##"}, 40.0f);
    field.fallingBlock->column = 25;
    field.fallingBlock->row = 20;
}

TEST(ComputerChoice, HardGrowsTheTowerOverABlockItMustBreakRatherThanFallToTheFloor) {
    PlayerField field(1, 1);
    BuildTowerOverWeakBlock(field);
    ComputerPlayer computer = Unerring(ComputerStrength::Hard);
    const int32_t target = ChooseComputerTarget(computer, field);
    // Any column that stands the bar on the tower's top; going aside would only put the break off
    // to the next block, after a fall of 38 rows more.
    EXPECT_TRUE(target >= 28 && target <= 30) << "target " << target;
}

// What of a placed block the trial landings could disturb.
struct BlockState {
    float weight;
    int32_t supportCount;
    int32_t contactCells;
    std::vector<Block*> resting;
};

std::vector<BlockState> StatesOf(const PlayerField& field) {
    std::vector<BlockState> states;
    for (const auto& block : field.pile.placedBlocks) {
        states.push_back(
            {block->weight, block->supportCount, block->contactCells, block->restingBlocks});
    }
    return states;
}

// The computer reaches only the field: the match's block draws are beyond its hands by its
// signature.
TEST(ComputerChoice, LeavesTheFieldUntouched) {
    for (const auto build : {+[](PlayerField& f) { BuildNarrowStack(f, 40.0f, true); },
                             +[](PlayerField& f) { BuildLevelStacks(f); }}) {
        PlayerField field(1, 1);
        build(field);
        const uint64_t before = FieldFingerprint(field);
        const std::vector<BlockState> statesBefore = StatesOf(field);
        const uint64_t versionBefore = field.pile.version;
        ComputerPlayer computer = MakeComputerPlayer(ComputerStrength::Hard, 1, 1);
        ChooseComputerTarget(computer, field);
        EXPECT_EQ(FieldFingerprint(field), before);
        EXPECT_EQ(field.pile.version, versionBefore);
        const std::vector<BlockState> statesAfter = StatesOf(field);
        ASSERT_EQ(statesAfter.size(), statesBefore.size());
        for (size_t j = 0; j < statesAfter.size(); ++j) {
            EXPECT_EQ(statesAfter[j].weight, statesBefore[j].weight) << "block " << j;
            EXPECT_EQ(statesAfter[j].supportCount, statesBefore[j].supportCount) << "block " << j;
            EXPECT_EQ(statesAfter[j].contactCells, statesBefore[j].contactCells) << "block " << j;
            // No trial block left on the real pile's resting lists.
            EXPECT_EQ(statesAfter[j].resting, statesBefore[j].resting) << "block " << j;
        }
    }
}

TEST(ComputerSteering, HoldsTheKeyTowardItsTargetUntilThere) {
    PlayerField field(1, 1);
    BuildNarrowStack(field, 1.0f, false);
    ComputerPlayer computer = MakeComputerPlayer(ComputerStrength::Hard, 1, 1);
    const FieldControls first = SteerComputer(computer, field, 16);
    ASSERT_GT(computer.targetColumn, 25);
    EXPECT_FALSE(first.leftHeld);
    EXPECT_TRUE(first.rightHeld);

    // The block got there (the rules moved it): nothing held, and the target stays.
    const int32_t target = computer.targetColumn;
    field.fallingBlock->column = target;
    field.fallingBlock->row += 1;
    const FieldControls there = SteerComputer(computer, field, 16);
    EXPECT_FALSE(there.leftHeld);
    EXPECT_FALSE(there.rightHeld);
    EXPECT_EQ(computer.targetColumn, target);
}

TEST(ComputerSteering, WaitsItsReactionTimeForEachNewBlock) {
    PlayerField field(1, 1);
    BuildNarrowStack(field, 1.0f, false);
    ComputerPlayer computer = Unerring(ComputerStrength::Easy);
    int32_t waitedMs = 0;
    FieldControls controls;
    while (!controls.leftHeld && !controls.rightHeld && waitedMs < 5000) {
        controls = SteerComputer(computer, field, 16);
        waitedMs += 16;
    }
    EXPECT_GE(waitedMs, computer.style.reactionMs);
    EXPECT_LT(waitedMs, computer.style.reactionMs + 2 * 16 + 1);
}

TEST(ComputerSteering, TheSameFieldGivesTheSameControls) {
    for (const ComputerStrength strength : allStrengths) {
        SCOPED_TRACE(ComputerStrengthName(strength));
        PlayerField field(1, 1);
        BuildNarrowStack(field, 40.0f, true);
        ComputerPlayer a = MakeComputerPlayer(strength, 77, 2);
        ComputerPlayer b = MakeComputerPlayer(strength, 77, 2);
        for (int32_t frame = 0; frame < 60; ++frame) {
            const FieldControls fromA = SteerComputer(a, field, 16);
            const FieldControls fromB = SteerComputer(b, field, 16);
            ASSERT_EQ(fromA.leftHeld, fromB.leftHeld) << "frame " << frame;
            ASSERT_EQ(fromA.rightHeld, fromB.rightHeld) << "frame " << frame;
        }
        EXPECT_EQ(a.targetColumn, b.targetColumn);
        EXPECT_EQ(a.randomState, b.randomState);
    }
}

TEST(ComputerStrengthNames, ReadAndWrittenAlike) {
    for (const char* name : {"easy", "normal", "hard"}) {
        ComputerStrength strength = ComputerStrength::Normal;
        ASSERT_TRUE(ParseComputerStrength(name, strength)) << name;
        EXPECT_STREQ(ComputerStrengthName(strength), name);
    }
    ComputerStrength strength = ComputerStrength::Normal;
    EXPECT_FALSE(ParseComputerStrength("Hard", strength));
    EXPECT_FALSE(ParseComputerStrength("", strength));
}

TEST(ComputerSeatsFromSettings, EachComputerSeatItsStrengthAndPeopleNone) {
    const std::array<SeatKind, maxPlayers> seats = {
        SeatKind::Person, SeatKind::ComputerEasy, SeatKind::ComputerNormal, SeatKind::ComputerHard};
    const ComputerStrengths strengths = ComputerStrengthsOf(seats);
    EXPECT_FALSE(strengths[0]);
    EXPECT_EQ(strengths[1], ComputerStrength::Easy);
    EXPECT_EQ(strengths[2], ComputerStrength::Normal);
    EXPECT_EQ(strengths[3], ComputerStrength::Hard);
}

TEST(ComputerSeatsSteering, FillOnlyTheComputersSeatsWithFields) {
    // Computers at seats 2 and 4; seat 4 has a field only in the four-player match.
    for (int32_t players : {3, 4}) {
        SCOPED_TRACE(players);
        PlayerFields fields;
        for (int32_t player = 1; player <= players; ++player) {
            fields.push_back(std::make_unique<PlayerField>(player, player));
            BuildNarrowStack(*fields.back(), 1.0f, false);
        }
        ComputerStrengths strengths;
        strengths[1] = ComputerStrength::Hard;
        strengths[3] = ComputerStrength::Hard;
        ComputerSeats seats = MakeComputerSeats(strengths, 9);
        FrameCommand command;
        command.elapsedMs = 16;
        command.controls[0].rightHeld = true;  // the person's keys stay as they are
        command.controls[1].rightHeld = true;
        command.controls[1].leftHeld = true;
        SteerComputerSeats(seats, fields, command);
        EXPECT_TRUE(command.controls[0].rightHeld);
        EXPECT_FALSE(command.controls[0].leftHeld);
        // The hard computers steer their blocks right, onto the stack: they hold exactly that key.
        EXPECT_TRUE(command.controls[1].rightHeld);
        EXPECT_FALSE(command.controls[1].leftHeld);
        EXPECT_EQ(command.controls[3].rightHeld, players == 4);
        EXPECT_FALSE(command.controls[3].leftHeld);
    }
}

}  // namespace
