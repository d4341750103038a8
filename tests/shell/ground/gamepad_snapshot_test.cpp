// What a gamepad snapshot holds (the dead zone, hat diagonals, stick beside hat, the first button)
// and the menus driven by a pad through the merged key state.
#include "shell/ground/gamepad_snapshot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/ground/menu_key_state.h"
#include "shell/main_menu_keys.h"
#include "support/gamepad_fixtures.h"

namespace {

// Checks the path from a pad to a menu in two stages. GamepadHeldOf first reduces a snapshot of
// axes, hats and buttons to four directions and a button, tested from a table. PressMenuKeys then
// merges the pads into a key array, which is compared with the keyboard's own keys and finally
// given to UpdateMainMenu, so the last test covers the whole way from stick to chosen line.
struct HeldCase {
    std::string name;
    GamepadSnapshot pad;
    GamepadHeld held;  // left, right, up, down, button
};

// No hats and no buttons, so the lists for them are empty and must not be read.
GamepadSnapshot Stick(Sint16 x, Sint16 y) {
    return {{x, y}, {}, {}};
}

// Has a centred stick and one released button, so whatever is held comes from the hat alone.
GamepadSnapshot Hat(Uint8 hat) {
    return {{0, 0}, {hat}, {0}};
}

// The dead zone ends at 10922, about a third of the axis range: 10922 holds nothing, 10923 holds a
// direction, and negative y is up. -32768 has no positive counterpart in 16 bits, so the ends are
// tested too. A snapshot may have one axis or none, and opposite directions from stick and hat are
// both kept. Rows with four values leave the button false.
std::vector<HeldCase> HeldCases() {
    return {
        {"NothingAtRest", Hat(SDL_HAT_CENTERED), {}},
        {"EmptySnapshot", {}, {}},
        {"HatLeft", Hat(SDL_HAT_LEFT), {true, false, false, false, false}},
        {"HatRight", Hat(SDL_HAT_RIGHT), {false, true, false, false, false}},
        {"HatUp", Hat(SDL_HAT_UP), {false, false, true, false, false}},
        {"HatDown", Hat(SDL_HAT_DOWN), {false, false, false, true, false}},
        {"HatLeftUp", Hat(SDL_HAT_LEFTUP), {true, false, true, false, false}},
        {"HatRightDown", Hat(SDL_HAT_RIGHTDOWN), {false, true, false, true, false}},
        {"OnlyTheFirstHat", {{}, {SDL_HAT_CENTERED, SDL_HAT_LEFT}, {}}, {}},
        {"StickInsideTheDeadZone", Stick(10922, -10922), {}},
        {"StickInsideTheDeadZoneLeftAndUp", Stick(-10922, -10922), {}},
        {"StickJustPastTheDeadZoneLeft", Stick(-10923, 0), {true, false, false, false}},
        {"StickJustPastTheDeadZoneRightAndUp", Stick(10923, -10923), {false, true, true, false}},
        {"StickJustPastTheDeadZoneLeftAndDown", Stick(-10923, 10923), {true, false, false, true}},
        {"StickAtItsEnds", Stick(-32768, 32767), {true, false, false, true}},
        {"OnlyAxisZeroWithOneAxis", {{-32768}, {}, {}}, {true, false, false, false}},
        {"OnlyTheFirstStick", {{0, 0, -32768, -32768}, {}, {}}, {}},
        {"StickAndHatAgreeing", {{-20000, 0}, {SDL_HAT_LEFT}, {}}, {true, false, false, false}},
        {"StickRightHatLeftHoldsBoth",
         {{20000, 0}, {SDL_HAT_LEFT}, {}},
         {true, true, false, false}},
        {"FirstButton", {{}, {}, {1, 0}}, {false, false, false, false, true}},
        {"OtherButtonsAreNotTheFirst", {{}, {}, {0, 1, 1}}, {}},
    };
}

class GamepadHeldTest : public testing::TestWithParam<HeldCase> {};

TEST_P(GamepadHeldTest, HoldsWhatTheFirstHatStickAndButtonSay) {
    // Compared field by field so that a failure names the direction that differs.
    const GamepadHeld got = GamepadHeldOf(GetParam().pad);
    const GamepadHeld& want = GetParam().held;
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.right, want.right);
    EXPECT_EQ(got.up, want.up);
    EXPECT_EQ(got.down, want.down);
    EXPECT_EQ(got.button, want.button);
}

INSTANTIATE_TEST_SUITE_P(Snapshots, GamepadHeldTest, testing::ValuesIn(HeldCases()),
                         [](const testing::TestParamInfo<HeldCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // each name must be unique.
                             return info.param.name;
                         });

// The menus' keys: the keyboard's with every pad's directions and first button merged in.
KeyArray MenuKeys(const std::vector<GamepadSnapshot>& pads,
                  std::initializer_list<SDLKey> keyboard = {}) {
    return KeysWithPads(pads, PressMenuKeys, keyboard);
}

TEST(GamepadMenuKeys, EveryPadActsAsTheArrowsAndReturn) {
    const GamepadSnapshot rest = Hat(SDL_HAT_CENTERED);
    // The first two pads are at rest and must not clear what the third and fourth hold.
    const auto keys = MenuKeys({rest, rest, Hat(SDL_HAT_RIGHTDOWN), {{}, {}, {1}}});
    for (SDLKey key : {SDLK_RIGHT, SDLK_DOWN, SDLK_RETURN}) {
        EXPECT_EQ(keys[key], 1) << key;
    }
    // Letters and space stay up: a pad presses only the arrows and Return here.
    for (SDLKey key : {SDLK_LEFT, SDLK_UP, SDLK_a, SDLK_d, SDLK_SPACE}) {
        EXPECT_EQ(keys[key], 0) << key;
    }
}

TEST(GamepadMenuKeys, KeyboardKeysStayAsTheyAre) {
    const auto keys = MenuKeys({Hat(SDL_HAT_CENTERED)}, {SDLK_UP, SDLK_ESCAPE});
    EXPECT_EQ(keys[SDLK_UP], 1);
    EXPECT_EQ(keys[SDLK_ESCAPE], 1);
    EXPECT_EQ(keys[SDLK_DOWN], 0);
    // A pad at rest gives the same keys as no pad at all.
    EXPECT_EQ(MenuKeys({}, {SDLK_a}), MenuKeys({Stick(0, 0)}, {SDLK_a}));
    // The last index of the key array, which a merge that stops one short would lose.
    const auto highest = static_cast<SDLKey>(SDLK_LAST - 1);
    KeyArray keyboard{};
    keyboard[highest] = 1;
    EXPECT_EQ(MenuKeys({}, {highest}), keyboard);
}

TEST(GamepadMenuKeys, StickMovesTheMainMenuAndTheButtonChooses) {
    MainMenu menu;
    // The second pad moves the menu while the first rests.
    auto keys = MenuKeys({Stick(0, 0), Stick(0, 32767)});
    UpdateMainMenu(menu, keys.data(), 0);
    EXPECT_EQ(menu.selectedLine, 2);
    // The time passed in adds up while the key is held: after the first move 99 is not enough, and
    // 1 more makes 100 and moves the line to 3.
    UpdateMainMenu(menu, keys.data(), 99);
    EXPECT_EQ(menu.selectedLine, 2);
    UpdateMainMenu(menu, keys.data(), 1);
    EXPECT_EQ(menu.selectedLine, 3);
    // -10922 is still inside the dead zone, so the line stays although a full 100 passes.
    keys = MenuKeys({Stick(0, -10922)});
    UpdateMainMenu(menu, keys.data(), 100);
    EXPECT_EQ(menu.selectedLine, 3);
    keys = MenuKeys({{{}, {}, {1}}});
    EXPECT_EQ(UpdateMainMenu(menu, keys.data(), 100), MainMenuAction::Replays);
}

}  // namespace
