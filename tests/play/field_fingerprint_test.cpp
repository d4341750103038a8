// Fingerprints of fields: two runs of the same game agree on every frame, and a single cell moved,
// a strength lost or a timer changed gives another.
#include "play/field_fingerprint.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "blocks/block_draws.h"
#include "play/advance_fields.h"
#include "support/play_fixtures.h"

namespace {

// The numbers after the rows are weight, capacity and strength, so the first shape gives way at a
// much lower pressure (3) than the second (50).
std::vector<std::unique_ptr<Block>> TwoPrototypes() {
    std::vector<std::unique_ptr<Block>> prototypes;
    prototypes.push_back(MakeShape({"##", "#."}, 4.0f, 3.0f, 20.0f));
    prototypes.push_back(MakeShape({"###"}, 2.0f, 50.0f, 30.0f));
    return prototypes;
}

PlayerFields NewFields() {
    PlayerFields fields;
    for (int32_t k = 1; k <= 3; ++k) {
        fields.push_back(std::make_unique<PlayerField>(k, k));
        fields.back()->ResetForMatch();
    }
    return fields;
}

// The fingerprint of every frame of a scripted three-player game of the rules alone.
std::vector<uint64_t> PlayScripted() {
    // Draws and fields are built afresh in each call, so two runs can differ only if the rules
    // themselves do not repeat.
    BlockDraws draws(3);
    PlayerFields fields = NewFields();
    std::vector<uint64_t> prints;
    for (int32_t frame = 0; frame < 3000; ++frame) {
        FrameCommand command;
        command.elapsedMs = 5 + frame % 40;
        for (int32_t j = 0; j < 3; ++j) {
            // The players share one 150-frame key cycle, shifted by 31 frames. The first control
            // is held for 5 + j frames from phase 0, the second for phases 71 to 77.
            const int32_t phase = (frame + 31 * j) % 150;
            command.controls[static_cast<size_t>(j)] = {phase<5 + j, phase> 70 && phase < 78};
        }
        // A result other than -1 ends the run before that frame is recorded, so the list can be
        // shorter than 3000.
        if (AdvanceFieldRules(fields, draws, command) != -1) {
            break;
        }
        prints.push_back(FieldsFingerprint(fields));
    }
    return prints;
}

TEST(FieldFingerprint, TwoRunsOfTheSameGameAgreeOnEveryFrame) {
    TestCatalogue catalogue(TwoPrototypes());
    const std::vector<uint64_t> first = PlayScripted();
    const std::vector<uint64_t> second = PlayScripted();
    // Also guards the indexing of frames 100 and 900 below.
    ASSERT_GT(first.size(), 1000u);
    EXPECT_EQ(first, second);
    // The game moves on: the prints change as it goes.
    EXPECT_NE(first[100], first[900]);
}

TEST(FieldFingerprint, OneCellOrOneValueOfDifferenceChangesIt) {
    auto shape = MakeShape({"##"});
    PlayerField field(1, 1);
    field.ResetForGame();
    Block* lower = PlaceBlock(field, *shape, 10, 79);
    PlaceBlock(field, *shape, 10, 78);
    field.fallingBlock = MakeShape({"#"});
    field.fallingBlock->column = 30;
    field.fallingBlock->row = 20;
    const uint64_t before = FieldFingerprint(field);
    EXPECT_EQ(FieldFingerprint(field), before);

    // Each undo has to restore the exact old value: the second check proves that the print depends
    // on the present state, and the next case starts from it.
    const auto changes = [&field, before](const char* what, auto change, auto undo) {
        change();
        EXPECT_NE(FieldFingerprint(field), before) << what;
        undo();
        EXPECT_EQ(FieldFingerprint(field), before) << what;
    };
    changes(
        "placed block one column over", [lower] { lower->column += 1; },
        [lower] { lower->column -= 1; });
    changes(
        "falling block one row lower", [&field] { field.fallingBlock->row += 1; },
        [&field] { field.fallingBlock->row -= 1; });
    // The undo writes 30, so it relies on that being the strength MakeShape gives by default.
    changes(
        "strength", [lower] { lower->strength = 29.5f; }, [lower] { lower->strength = 30.0f; });
    changes(
        "fall timer", [&field] { field.fallTimer += 1; }, [&field] { field.fallTimer -= 1; });
    changes(
        "view", [&field] { field.viewRow += 1; }, [&field] { field.viewRow -= 1; });

    PlayerFields fields;
    fields.push_back(std::make_unique<PlayerField>(1, 1));
    fields.push_back(std::make_unique<PlayerField>(2, 2));
    const uint64_t pair = FieldsFingerprint(fields);
    // Changing the second field shows that the joint print covers more than the first one.
    fields[1]->score = 10;
    EXPECT_NE(FieldsFingerprint(fields), pair);
}

}  // namespace
