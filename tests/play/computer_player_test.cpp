// The computer player's decisions on small piles: it builds high where a block bears the landing
// and goes elsewhere when it would not, steers only through the controls it returns, waits as its
// strength says, and decides the same on the same field without touching the field or rand().
#include "play/computer_player.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "blocks/block_draws.h"
#include "play/field_fingerprint.h"
#include "play/field_step.h"
#include "play/player_field.h"
#include "support/play_fixtures.h"

namespace {

// Registers every block of the pile on what carries it, as the field's settle passes leave it.
void Settle(PlayerField& field) {
    for (int32_t pass = 0; pass < 2; ++pass) {
        for (const auto& block : field.pile.placedBlocks) {
            SettleBlock(*block, field.pile, 0);
        }
    }
}

// A field whose pile is one 4 x 1 block under where blocks enter (columns 28..31) with the given
// capacity, and a heavy 4 x 1 block falling above it at column 28.
void BuildCentreBlock(PlayerField& field, float capacity) {
    const auto base = MakeShape({"####"}, 1.0f, capacity);
    PlaceBlock(field, *base, 28, fieldRows - 1);
    Settle(field);
    field.fallingBlock = MakeShape({"####"}, 40.0f);
    field.fallingBlock->column = 28;
    field.fallingBlock->row = 20;
}

TEST(ComputerChoice, BuildsOnABlockThatBearsTheLandingAndAvoidsOneThatWouldNot) {
    for (const ComputerStrength strength : {ComputerStrength::Normal, ComputerStrength::Hard}) {
        SCOPED_TRACE(ComputerStrengthName(strength));
        PlayerField strong(1, 1);
        BuildCentreBlock(strong, 100.0f);
        ComputerPlayer computer = MakeComputerPlayer(strength, 1, 1);
        computer.style.mistakePerMille = 0;
        // Strong enough: on top of it is the highest place, right where blocks enter.
        EXPECT_EQ(ChooseComputerTarget(computer, strong), 28);

        PlayerField weak(1, 1);
        BuildCentreBlock(weak, 1.0f);
        const int32_t target = ChooseComputerTarget(computer, weak);
        // Any landing with a cell over columns 28..31 would rest on the weak block.
        EXPECT_TRUE(target + 3 < 28 || target > 31) << "target " << target;
    }
}

TEST(ComputerChoice, EasyDoesNotWeighTheLoad) {
    PlayerField weak(1, 1);
    BuildCentreBlock(weak, 1.0f);
    ComputerPlayer computer = MakeComputerPlayer(ComputerStrength::Easy, 1, 1);
    computer.style.mistakePerMille = 0;
    EXPECT_EQ(ChooseComputerTarget(computer, weak), 28);
}

// The computer reaches only the field: the match's block draws are beyond its hands by its
// signature, so only the field is checked here.
TEST(ComputerChoice, LeavesTheFieldUntouched) {
    PlayerField field(1, 1);
    BuildCentreBlock(field, 1.0f);
    const auto extra = MakeShape({"##", "##"}, 5.0f, 3.0f);
    PlaceBlock(field, *extra, 29, fieldRows - 3);
    Settle(field);
    const uint64_t before = FieldFingerprint(field);
    ComputerPlayer computer = MakeComputerPlayer(ComputerStrength::Hard, 1, 1);
    ChooseComputerTarget(computer, field);
    EXPECT_EQ(FieldFingerprint(field), before);
}

TEST(ComputerSteering, HoldsTheKeyTowardItsTargetUntilThere) {
    PlayerField field(1, 1);
    BuildCentreBlock(field, 1.0f);
    ComputerPlayer computer = MakeComputerPlayer(ComputerStrength::Hard, 1, 1);
    const FieldControls first = SteerComputer(computer, field, 16);
    ASSERT_NE(computer.targetColumn, 28);
    EXPECT_EQ(first.leftHeld, computer.targetColumn < 28);
    EXPECT_EQ(first.rightHeld, computer.targetColumn > 28);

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
    BuildCentreBlock(field, 1.0f);
    ComputerPlayer computer = MakeComputerPlayer(ComputerStrength::Easy, 1, 1);
    computer.style.mistakePerMille = 0;
    computer.style.loadCheck = LoadCheck::WholePile;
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
    for (const ComputerStrength strength :
         {ComputerStrength::Easy, ComputerStrength::Normal, ComputerStrength::Hard}) {
        SCOPED_TRACE(ComputerStrengthName(strength));
        PlayerField field(1, 1);
        BuildCentreBlock(field, 1.0f);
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
            BuildCentreBlock(*fields.back(), 1.0f);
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
        // The hard computer avoids the weak block under it: it holds exactly one key.
        EXPECT_NE(command.controls[1].leftHeld, command.controls[1].rightHeld);
        const bool seat4Steered = command.controls[3].leftHeld || command.controls[3].rightHeld;
        EXPECT_EQ(seat4Steered, players == 4);
        if (players == 4) {
            EXPECT_NE(command.controls[3].leftHeld, command.controls[3].rightHeld);
        }
    }
}

}  // namespace
