// The bot's choice of column and its keys: lowest landing place in its band, nearest on a tie,
// and the keys of the field's own control set.
#include "sim_bot.h"

#include <gtest/gtest.h>

#include <memory>

#include "play/player_field.h"

namespace {

std::unique_ptr<Block> Bar(int32_t width, int32_t column, int32_t row) {
    auto block = std::make_unique<Block>();
    block->width = width;
    block->height = 1;
    block->cells.assign(static_cast<size_t>(width), 1);
    block->weight = 1.0f;
    block->capacity = 100.0f;
    block->strength = 10.0f;
    block->column = column;
    block->row = row;
    return block;
}

struct ChoiceCase {
    const char* name;
    int32_t bandWidth;
    int32_t pileWidth;  // 0: empty field
    int32_t pileColumn;
    int32_t expectedColumn;
};

class BotChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(BotChoice, PicksTheLowestPlaceNearestTheBlock) {
    const ChoiceCase& c = GetParam();
    PlayerField field(1, 1);
    field.fallingBlock = Bar(2, 29, 10);
    if (c.pileWidth > 0) {
        field.pile.Land(Bar(c.pileWidth, c.pileColumn, fieldRows - 1));
    }
    EXPECT_EQ(ChooseTargetColumn(MakeCentredBot(c.bandWidth), field), c.expectedColumn);
}

INSTANTIATE_TEST_SUITE_P(Piles, BotChoice,
                         ::testing::Values(ChoiceCase{"EmptyFieldStays", 60, 0, 0, 29},
                                           ChoiceCase{"AvoidsTheBlockUnderIt", 60, 2, 29, 27},
                                           ChoiceCase{"GoesRightAroundAWideBlock", 60, 4, 26, 30},
                                           ChoiceCase{"FillsTheGapBesideAFloor", 60, 58, 0, 58},
                                           ChoiceCase{"KeepsToItsBand", 4, 2, 28, 30}),
                         [](const ::testing::TestParamInfo<ChoiceCase>& info) {
                             return info.param.name;
                         });

TEST(BotKeys, HoldsTheKeyOfItsOwnControlSetTowardsTheTarget) {
    PlayerField field(2, 2);
    field.pile.Land(Bar(2, 29, fieldRows - 1));
    field.fallingBlock = Bar(2, 29, 10);
    SimBot bot = MakeCentredBot(60);
    SimKeyboard keyboard;
    keyboard.keys[SDLK_d] = 1;
    SteerBot(bot, field, keyboard);
    EXPECT_EQ(bot.targetColumn, 27);
    EXPECT_EQ(keyboard.keys[SDLK_a], 1);
    EXPECT_EQ(keyboard.keys[SDLK_d], 0);
    EXPECT_EQ(keyboard.keys[SDLK_LEFT], 0);

    field.fallingBlock->column = 27;
    SteerBot(bot, field, keyboard);
    EXPECT_EQ(keyboard.keys[SDLK_a], 0);
    EXPECT_EQ(keyboard.keys[SDLK_d], 0);
}

TEST(BotKeys, ChoosesAgainOnlyWhenANewBlockHasEntered) {
    PlayerField field(1, 1);
    field.fallingBlock = Bar(2, 29, 10);
    SimBot bot = MakeCentredBot(60);
    SimKeyboard keyboard;
    SteerBot(bot, field, keyboard);
    EXPECT_EQ(bot.targetColumn, 29);

    // Moved away, the same block keeps its target and is steered back.
    field.fallingBlock->column = 25;
    SteerBot(bot, field, keyboard);
    EXPECT_EQ(bot.targetColumn, 29);
    EXPECT_EQ(keyboard.keys[SDLK_RIGHT], 1);

    // It landed there and a new block entered: the bot chooses again around the new pile.
    field.pile.Land(Bar(2, 25, fieldRows - 1));
    field.fallingBlock = Bar(2, 25, 10);
    SteerBot(bot, field, keyboard);
    EXPECT_EQ(bot.targetColumn, 23);
}

}  // namespace
