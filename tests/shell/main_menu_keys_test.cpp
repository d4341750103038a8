// The main menu's key rules.
#include "shell/main_menu_keys.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "support/gamepad_fixtures.h"

namespace {

// Steps a main menu one frame at a time with chosen held keys and elapsed milliseconds, then
// checks the highlighted line, the key delay and the returned action. The MainMenu carries its
// state from one Press to the next, so the order and times of the calls decide the result.
MainMenuAction Press(MainMenu& menu, std::initializer_list<SDLKey> held, int32_t ms = 0) {
    return UpdateMainMenu(menu, HeldKeys(held).data(), ms);
}

TEST(MainMenuKeys, HighlightStopsAtTheEndsWithoutWrapping) {
    MainMenu menu;
    Press(menu, {SDLK_UP});
    EXPECT_EQ(menu.selectedLine, 1);
    EXPECT_EQ(menu.menuKeyDelay, 100);
    for (int i = 0; i < 7; ++i) {
        Press(menu, {SDLK_DOWN}, 100);
    }
    EXPECT_EQ(menu.selectedLine, 6);
    EXPECT_EQ(menu.menuKeyDelay, 100);
}

TEST(MainMenuKeys, HeldKeyWaitsForTheDelay) {
    MainMenu menu;
    Press(menu, {SDLK_DOWN});
    // 99 of the 100 ms leaves 1, which the next call uses up and moves in the same frame.
    Press(menu, {SDLK_DOWN}, 99);
    EXPECT_EQ(menu.selectedLine, 2);
    Press(menu, {SDLK_DOWN}, 1);
    EXPECT_EQ(menu.selectedLine, 3);
}

TEST(MainMenuKeys, ReturnChoosesByTheHighlightedItem) {
    const MainMenuAction expected[] = {MainMenuAction::NewGame,     MainMenuAction::Settings,
                                       MainMenuAction::Replays,     MainMenuAction::Credits,
                                       MainMenuAction::NetworkGame, MainMenuAction::Quit};
    for (int32_t line = 1; line <= 6; ++line) {
        MainMenu menu;
        menu.selectedLine = line;
        EXPECT_EQ(Press(menu, {SDLK_RETURN}), expected[line - 1]) << "line " << line;
    }
}

TEST(MainMenuKeys, EscapeDoesNothing) {
    MainMenu menu;
    EXPECT_EQ(Press(menu, {SDLK_ESCAPE}), MainMenuAction::None);
    EXPECT_EQ(menu.menuKeyDelay, 0);
}

TEST(MainMenuKeys, AClockThatRunsBackCountsAsNoTime) {
    MainMenu menu;
    menu.menuKeyDelay = 40;
    Press(menu, {SDLK_DOWN}, -500);
    // Taking -500 off would have raised the delay to 540.
    EXPECT_EQ(menu.menuKeyDelay, 40);
    EXPECT_EQ(menu.selectedLine, 1);
}

}  // namespace
