// Gamepads in a game: pad k steers player k + 1's field beside that player's keys, and the field
// step moves the falling block on a pad's hat or stick.
#include "play/gamepad_controls.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "blocks/block_draws.h"
#include "play/control_keys.h"
#include "play/player_field.h"
#include "shell/ground/game_assets.h"
#include "support/gamepad_fixtures.h"
#include "support/play_fixtures.h"

namespace {

// Turns pad snapshots into the game's key array and steers two fields with it, so a pad acts by
// holding down its player's keys. The first tests look at the merged array alone. The fixture then
// passes it through HeldControls and ApplyControls into Step, in that order, and the tests read
// the falling block's column. A snapshot lists axes, hats and buttons, in that order.
const GamepadSnapshot restingPad = {{0, 0}, {SDL_HAT_CENTERED}, {0, 0}};

// Both buttons are down, so tests that use this pad also show that buttons hold no key.
GamepadSnapshot HatPad(Uint8 hat) {
    return {{0, 0}, {hat}, {1, 1}};
}

// The game's keys: the keyboard's (held) with the pads merged in.
KeyArray PlayKeys(const std::vector<GamepadSnapshot>& pads,
                  std::initializer_list<SDLKey> held = {}) {
    return KeysWithPads(pads, PressControlKeys, held);
}

TEST(GamepadControlKeys, EachPadHoldsOnlyItsOwnPlayersKeys) {
    const GamepadSnapshot left = HatPad(SDL_HAT_LEFTUP);
    const GamepadSnapshot right = {{32767, 0}, {}, {}};
    struct Case {
        std::vector<GamepadSnapshot> pads;
        std::vector<SDLKey> held;
    };
    // A pad's place in the list picks the player, so resting pads fill the places before it. The
    // last case has a fifth pad pointing left, which must add no key to the four.
    const Case cases[] = {
        {{left}, {SDLK_LEFT}},
        {{restingPad, right}, {SDLK_d}},
        {{restingPad, restingPad, left, right}, {SDLK_j, SDLK_KP6}},
        {{right, right, right, right, left}, {SDLK_RIGHT, SDLK_d, SDLK_l, SDLK_KP6}},
    };
    for (const Case& c : cases) {
        const auto keys = PlayKeys(c.pads);
        int32_t down = 0;
        // Summing the whole array catches stray keys: if the total matches and each expected key
        // is 1, nothing else is down.
        for (int32_t key = 0; key < SDLK_LAST; ++key) {
            down += keys[key];
        }
        EXPECT_EQ(down, static_cast<int32_t>(c.held.size()));
        for (SDLKey key : c.held) {
            EXPECT_EQ(keys[key], 1) << key;
        }
    }
}

TEST(GamepadControlKeys, KeyboardStaysAsItIsAndButtonsDoNothing) {
    const auto keys = PlayKeys({HatPad(SDL_HAT_CENTERED), restingPad}, {SDLK_ESCAPE, SDLK_a});
    EXPECT_EQ(keys[SDLK_ESCAPE], 1);
    EXPECT_EQ(keys[SDLK_a], 1);
    EXPECT_EQ(keys[SDLK_RETURN], 0);
    EXPECT_EQ(keys[SDLK_LEFT], 0);
}

// Two fields after their first step, both with a two-cell block falling at column 29.
class GamepadFieldTest : public testing::Test {
  protected:
    GamepadFieldTest() : catalogue(OnePrototype()) {}

    static std::vector<std::unique_ptr<Block>> OnePrototype() {
        std::vector<std::unique_ptr<Block>> prototypes;
        prototypes.push_back(MakeShape({"##"}));
        GivePictures(*prototypes.back(), 0x3060c0);
        return prototypes;
    }

    void SetUp() override {
        OpenTestScreen();
        for (PlayerField* field : {&player1, &player2}) {
            field->ResetForGame();
            // After the reset nothing is falling; a step of 0 ms brings in the first block without
            // running down the fall timer.
            ASSERT_TRUE(field->Step(0, draws));
            ASSERT_EQ(field->fallingBlock->column, 29);
        }
    }

    // One frame of elapsedMs with the keyboard idle and these pads.
    void Frame(const std::vector<GamepadSnapshot>& pads, int32_t elapsedMs) {
        keys = PlayKeys(pads);
        GameAssets::keyState = keys.data();
        for (PlayerField* field : {&player1, &player2}) {
            field->ApplyControls(HeldControls(GameAssets::keyState, field->controlSet));
            field->Step(elapsedMs, draws);
        }
        // The pointer leads into this fixture's own array, so it is cleared before the fixture can
        // go away.
        GameAssets::keyState = nullptr;
    }

    TestCatalogue catalogue;
    BlockDraws draws{5};
    KeyArray keys{};
    PlayerField player1{1, 1};
    PlayerField player2{2, 2};
};

TEST_F(GamepadFieldTest, FirstPadsHatMovesPlayerOnesBlockLeft) {
    Frame({HatPad(SDL_HAT_LEFT)}, 16);
    EXPECT_EQ(player1.fallingBlock->column, 28);
    EXPECT_EQ(player2.fallingBlock->column, 29);
    // The first move set a 50 ms delay. This frame uses it up exactly, so the block moves again,
    // from 28 to 27.
    Frame({HatPad(SDL_HAT_LEFT)}, 50);
    EXPECT_EQ(player1.fallingBlock->column, 27);
    Frame({restingPad}, 50);
    EXPECT_EQ(player1.fallingBlock->column, 27);
}

TEST_F(GamepadFieldTest, SecondPadsStickMovesPlayerTwosBlockOnly) {
    // The stick takes effect just past a third of 32767, which is 10922.33: 10922 leaves the block
    // at 29 and 10923 moves it to 30.
    Frame({restingPad, {{10922, 0}, {}, {}}}, 16);
    EXPECT_EQ(player2.fallingBlock->column, 29);
    Frame({restingPad, {{10923, 0}, {}, {}}}, 16);
    EXPECT_EQ(player2.fallingBlock->column, 30);
    EXPECT_EQ(player1.fallingBlock->column, 29);
    Frame({restingPad, {{-32768, 0}, {}, {}}}, 50);
    EXPECT_EQ(player2.fallingBlock->column, 29);
    EXPECT_EQ(player1.fallingBlock->column, 29);
}

}  // namespace
