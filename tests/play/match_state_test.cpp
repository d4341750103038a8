// A match's state is a value: a copy stepped beside the original with the same commands gives the
// same fingerprints at every frame, everything in it points at its own blocks, and it plays on
// alike after the state it was copied from is gone.
#include "play/match_state.h"

#include <gtest/gtest.h>

#include <set>

#include "play/field_fingerprint.h"
#include "play/player_field.h"
#include "support/play_fixtures.h"

namespace {

// Heavy squares on weak bars: the piles crack, break and drop, so the resting lists change.
std::vector<std::unique_ptr<Block>> CrackingPrototypes() {
    std::vector<std::unique_ptr<Block>> prototypes;
    prototypes.push_back(MakeShape({"##", "##"}, 6.0f, 4.0f, 20.0f));
    prototypes.push_back(MakeShape({"####"}, 1.0f, 9.0f, 10.0f));
    prototypes.push_back(MakeShape({"#.", "##"}, 2.0f, 30.0f, 30.0f));
    return prototypes;
}

FrameCommand ScriptedCommand(int64_t frame) {
    FrameCommand command;
    command.elapsedMs = 4 + static_cast<int32_t>(frame % 37);
    for (int32_t j = 0; j < 3; ++j) {
        const int64_t phase = (frame + 29 * j) % 170;
        command.controls[static_cast<size_t>(j)] = {phase<4 + j, phase> 80 && phase < 86};
    }
    return command;
}

// Every block the field owns.
std::set<const Block*> OwnBlocks(const PlayerField& field) {
    std::set<const Block*> own;
    for (const auto& block : field.pile.placedBlocks) own.insert(block.get());
    for (const auto& block : field.pile.brokenBlocks) own.insert(block.get());
    if (field.fallingBlock)
        own.insert(field.fallingBlock.get());
    return own;
}

// Every pointer the field keeps to a block (resting lists, the cell index, what broke in the
// latest step) names one of its own; returns how many there were.
size_t ExpectPointsIntoItself(const PlayerField& field) {
    const std::set<const Block*> own = OwnBlocks(field);
    size_t pointers = 0;
    const auto expectOwn = [&](const Block* block) {
        ++pointers;
        EXPECT_EQ(own.count(block), 1u) << "a pointer leaves the field";
    };
    for (const Block* block : own) {
        for (const Block* resting : block->restingBlocks) expectOwn(resting);
    }
    const CellIndex& index = field.pile.index;
    for (const CellIndex::Slot& slot : index.slots) {
        if (slot.block != nullptr)
            expectOwn(slot.block);
    }
    for (const CellIndex::Entry& entry : index.entries) expectOwn(entry.block);
    for (const CellIndex::Slot& slot : index.unindexed) expectOwn(slot.block);
    for (const Block* broken : field.stepBroken) expectOwn(broken);
    return pointers;
}

TEST(MatchStateCopy, StepsAsTheOriginalOnItsOwnBlocksAfterTheOriginalIsGone) {
    OpenTestScreen();
    TestCatalogue catalogue(CrackingPrototypes());
    MatchState played = StartMatchState(3, 11);
    StartGameState(played, 0);
    constexpr int64_t copyAt = 1500;
    constexpr int64_t copyAgainAt = 2200;
    constexpr int64_t frames = 3000;
    MatchState copy;
    MatchState copyOfCopy;
    size_t broken = 0;
    for (int64_t frame = 0; frame < frames; ++frame) {
        if (frame == copyAt) {
            copy = played;
            EXPECT_EQ(copy.tick, played.tick);
            size_t pointers = 0;
            for (const auto& field : copy.fields) pointers += ExpectPointsIntoItself(*field);
            EXPECT_GT(pointers, 100u);
        }
        if (frame == copyAgainAt) {
            copyOfCopy = copy;
            // The copy it came from goes: nothing of copyOfCopy may point into it.
            copy = MatchState();
        }
        const FrameCommand command = ScriptedCommand(frame);
        const int32_t winner = StepMatchState(played, command);
        ASSERT_EQ(winner, -1) << "the script is meant to last " << frames << " frames";
        MatchState* stepped = frame >= copyAgainAt ? &copyOfCopy
                              : frame >= copyAt    ? &copy
                                                   : nullptr;
        if (stepped != nullptr) {
            ASSERT_EQ(StepMatchState(*stepped, command), winner);
            ASSERT_EQ(FieldsFingerprint(stepped->fields), FieldsFingerprint(played.fields))
                << "frame " << frame;
            ASSERT_EQ(stepped->tick, played.tick);
        }
    }
    for (const auto& field : played.fields) broken += field->pile.brokenBlocks.size();
    // The script is what the test is about: blocks broke, so the lists were re-pointed.
    EXPECT_GT(broken, 5u);
    for (const auto& field : copyOfCopy.fields) ExpectPointsIntoItself(*field);
}

// The copy draws its blocks on from where the original stood: the draws are part of the state.
TEST(MatchStateCopy, CarriesTheBlockDraws) {
    MatchState state = StartMatchState(2, 99);
    DrawBlockNumber(state.draws);
    MatchState copy = state;
    EXPECT_EQ(DrawBlockNumber(copy.draws), DrawBlockNumber(state.draws));
}

// Drawing by seat, every field gets the same blocks whatever the others do: field 1 stepped
// alone matches field 1 of the whole match frame by frame, and field 2 given field 1's keys the
// whole way is field 1's twin. Shared draws hand the blocks out in turn, so there the twins part.
TEST(MatchStateDraws, BySeatEveryFieldGetsTheSameBlocksWhateverTheOthersDo) {
    OpenTestScreen();
    TestCatalogue catalogue(CrackingPrototypes());
    for (const bool bySeat : {true, false}) {
        MatchState whole = StartMatchState(2, 5, bySeat);
        MatchState alone = StartMatchState(2, 5, bySeat);
        StartGameState(whole, 0);
        StartGameState(alone, 0);
        bool twins = true;
        bool aloneAlike = true;
        for (int64_t frame = 0; frame < 2000; ++frame) {
            FrameCommand command = ScriptedCommand(frame);
            command.controls[1] = command.controls[0];
            ASSERT_EQ(StepMatchState(whole, command), -1);
            StepMatchField(alone, 0, command.controls[0], command.elapsedMs);
            twins =
                twins && FieldFingerprint(*whole.fields[0]) == FieldFingerprint(*whole.fields[1]);
            aloneAlike = aloneAlike &&
                         FieldFingerprint(*whole.fields[0]) == FieldFingerprint(*alone.fields[0]);
        }
        EXPECT_EQ(twins, bySeat);
        EXPECT_EQ(aloneAlike, bySeat);
    }
}

}  // namespace
