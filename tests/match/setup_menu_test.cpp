// The set-up menu's key rules and texts.
#include "match/setup_menu.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "shell/ground/gamepad_snapshot.h"
#include "shell/ground/menu_key_state.h"
#include "support/gamepad_fixtures.h"

namespace {

// Each call stands for one frame: the keys held in it, and ms as the time since the frame before.
// With ms left at 0 the menu's delay does not run down, so a test's first press acts only because
// a new menu starts with no delay.
SetupMenuAction Press(MatchSetupMenu& menu, std::initializer_list<SDLKey> held, int32_t ms = 0) {
    return UpdateMatchSetupMenu(menu, HeldKeys(held).data(), ms);
}

MatchSetupMenu OnLine(int32_t line) {
    MatchSetupMenu menu;
    menu.selectedLine = line;
    return menu;
}

// The first press acts at once and starts a delay of 100 ms. The later frames take 60, 39 and 1 ms
// from it, and the frame that brings it to 0 already acts again, so Down moves on without being
// released.
TEST(SetupMenuKeys, HeldKeyActsOncePerHundredMilliseconds) {
    MatchSetupMenu menu;
    Press(menu, {SDLK_DOWN});
    EXPECT_EQ(menu.selectedLine, 2);
    Press(menu, {SDLK_DOWN}, 60);
    Press(menu, {SDLK_DOWN}, 39);
    EXPECT_EQ(menu.selectedLine, 2);
    EXPECT_EQ(menu.menuKeyDelay, 1);
    Press(menu, {SDLK_DOWN}, 1);
    EXPECT_EQ(menu.selectedLine, 3);
    // A long frame runs the delay out at once, never below zero.
    Press(menu, {}, 5000);
    EXPECT_EQ(menu.menuKeyDelay, 0);
}

TEST(SetupMenuKeys, EdgesDoNotMoveButStillStartTheDelay) {
    MatchSetupMenu top = OnLine(1);
    Press(top, {SDLK_UP});
    EXPECT_EQ(top.selectedLine, 1);
    // A press that changes nothing still costs the full delay.
    EXPECT_EQ(top.menuKeyDelay, 100);
    MatchSetupMenu bottom = OnLine(6);
    Press(bottom, {SDLK_DOWN});
    EXPECT_EQ(bottom.selectedLine, 6);
    EXPECT_EQ(bottom.menuKeyDelay, 100);
}

TEST(SetupMenuKeys, UpAndDownTogetherStayOnTheLine) {
    MatchSetupMenu menu = OnLine(3);
    Press(menu, {SDLK_UP, SDLK_DOWN});
    EXPECT_EQ(menu.selectedLine, 3);
}

TEST(SetupMenuKeys, LeftAndRightTogetherOnWinBySwitchTwice) {
    MatchSetupMenu menu = OnLine(4);
    // Win by has two values, so either arrow flips it: two flips in one frame end at Wins again,
    // and Right alone then gives Score.
    Press(menu, {SDLK_LEFT, SDLK_RIGHT});
    EXPECT_EQ(menu.settings.winBy, WinBy::Wins);
    Press(menu, {SDLK_RIGHT}, 100);
    EXPECT_EQ(menu.settings.winBy, WinBy::Score);
}

TEST(SetupMenuKeys, ValuesStopAtTheirLimitsAndTheThemeWraps) {
    struct Case {
        int32_t line;
        SDLKey key;
        int32_t players, theme, games;  // start values
        int32_t wantPlayers, wantTheme, wantGames;
    };
    // Each row holds the line, the key, the players, theme and games before, and the same three
    // after. Players stay within 2 to 4 and games within 1 to 9, while the theme goes round 0 to
    // 3, so Left from 0 gives 3. In the last row Left on "Start game" changes no value, yet the
    // delay starts there too.
    const Case cases[] = {
        {1, SDLK_LEFT, 2, 0, 1, 2, 0, 1},  {1, SDLK_RIGHT, 4, 0, 1, 4, 0, 1},
        {1, SDLK_RIGHT, 3, 0, 1, 4, 0, 1}, {1, SDLK_LEFT, 3, 0, 1, 2, 0, 1},
        {2, SDLK_LEFT, 2, 0, 1, 2, 3, 1},  {2, SDLK_RIGHT, 2, 3, 1, 2, 0, 1},
        {2, SDLK_RIGHT, 2, 1, 1, 2, 2, 1}, {3, SDLK_LEFT, 2, 0, 1, 2, 0, 1},
        {3, SDLK_RIGHT, 2, 0, 9, 2, 0, 9}, {3, SDLK_RIGHT, 2, 0, 8, 2, 0, 9},
        {5, SDLK_LEFT, 3, 2, 5, 3, 2, 5},
    };
    for (const Case& c : cases) {
        MatchSetupMenu menu = OnLine(c.line);
        menu.settings.players = c.players;
        menu.settings.themeChoice = c.theme;
        menu.settings.games = c.games;
        Press(menu, {c.key});
        EXPECT_EQ(menu.settings.players, c.wantPlayers) << "line " << c.line;
        EXPECT_EQ(menu.settings.themeChoice, c.wantTheme) << "line " << c.line;
        EXPECT_EQ(menu.settings.games, c.wantGames) << "line " << c.line;
        EXPECT_EQ(menu.menuKeyDelay, 100) << "line " << c.line;
    }
}

TEST(SetupMenuKeys, ReturnActsOnlyOnStartAndBack) {
    for (int32_t line = 1; line <= 4; ++line) {
        MatchSetupMenu menu = OnLine(line);
        EXPECT_EQ(Press(menu, {SDLK_RETURN}), SetupMenuAction::None);
        // Unlike an arrow at its limit, Return on a value line starts no delay, so an arrow can
        // act in the next frame.
        EXPECT_EQ(menu.menuKeyDelay, 0) << "line " << line;
    }
    MatchSetupMenu start = OnLine(5);
    EXPECT_EQ(Press(start, {SDLK_RETURN}), SetupMenuAction::StartMatch);
    MatchSetupMenu back = OnLine(6);
    EXPECT_EQ(Press(back, {SDLK_RETURN}), SetupMenuAction::Back);
    // Down from "Start game" and Return in the same frame leave through "Back".
    MatchSetupMenu moving = OnLine(5);
    EXPECT_EQ(Press(moving, {SDLK_DOWN, SDLK_RETURN}), SetupMenuAction::Back);
    // Nothing acts while the delay runs.
    MatchSetupMenu waiting = OnLine(5);
    waiting.menuKeyDelay = 50;
    // 50 less 10 leaves 40 ms, so Return is ignored.
    EXPECT_EQ(Press(waiting, {SDLK_RETURN}, 10), SetupMenuAction::None);
}

// The second pad's hat, in the menus' merged key state beside an idle keyboard.
SetupMenuAction PadHat(MatchSetupMenu& menu, Uint8 hat, int32_t ms) {
    // The first pad rests with its hat centred, so a press can come only from the second. A merge
    // that read just the first pad would leave the menu unmoved.
    const std::vector<GamepadSnapshot> pads = {{{0, 0}, {SDL_HAT_CENTERED}, {}}, {{}, {hat}, {}}};
    return UpdateMatchSetupMenu(menu, KeysWithPads(pads, PressMenuKeys).data(), ms);
}

TEST(SetupMenuKeys, AnyPadChangesValuesLikeTheArrows) {
    MatchSetupMenu menu;
    PadHat(menu, SDL_HAT_RIGHT, 0);
    EXPECT_EQ(menu.settings.players, 3);
    PadHat(menu, SDL_HAT_RIGHT, 50);
    EXPECT_EQ(menu.settings.players, 3);
    // The two frames of 50 ms have used up the delay. The diagonal counts as Down and Right
    // together: Down goes to the theme line first, and Right then changes the theme from 0 to 1,
    // not the players.
    PadHat(menu, SDL_HAT_RIGHTDOWN, 50);
    EXPECT_EQ(menu.selectedLine, 2);
    EXPECT_EQ(menu.settings.themeChoice, 1);
    PadHat(menu, SDL_HAT_LEFT, 100);
    // The first Left took the theme from 1 to 0, and this one wraps it to 3.
    PadHat(menu, SDL_HAT_LEFT, 100);
    EXPECT_EQ(menu.settings.themeChoice, 3);
}

TEST(SetupMenuText, LinesShowValuesAndMarkTheSelectedOne) {
    MatchSetupMenu menu = OnLine(2);
    menu.settings.players = 3;
    menu.settings.themeChoice = 3;
    menu.settings.games = 7;
    menu.settings.winBy = WinBy::Score;
    EXPECT_EQ(SetupMenuLineText(menu, 1), "Players: 3");
    EXPECT_EQ(SetupMenuLineText(menu, 2), "> Theme: war theme");
    EXPECT_EQ(SetupMenuLineText(menu, 3), "Games: 7");
    EXPECT_EQ(SetupMenuLineText(menu, 4), "Win by: score");
    EXPECT_EQ(SetupMenuLineText(menu, 5), "Start game");
    EXPECT_EQ(SetupMenuLineText(menu, 6), "Back");
    menu.settings.winBy = WinBy::Wins;
    menu.selectedLine = 4;
    EXPECT_EQ(SetupMenuLineText(menu, 4), "> Win by: wins");
}

// The players' line names the computer's seats among the match's, and only when there is one.
TEST(SetupMenuText, PlayersLineShowsTheComputersSeats) {
    MatchSetupMenu menu = OnLine(2);
    menu.settings.seats[3] = SeatKind::ComputerEasy;
    // Seat 3 is the fourth seat, outside a match of two, so its computer is not named.
    EXPECT_EQ(SetupMenuLineText(menu, 1), "Players: 2");
    menu.settings.seats[1] = SeatKind::ComputerHard;
    EXPECT_EQ(SetupMenuLineText(menu, 1), "Players: 2 (you, computer hard)");
    menu.settings.players = 3;
    menu.settings.seats[2] = SeatKind::ComputerEasy;
    EXPECT_EQ(SetupMenuLineText(menu, 1), "Players: 3 (you, computer hard, computer easy)");
    // With three computers or more, "computer" once.
    menu.settings.players = 4;
    menu.settings.seats[0] = SeatKind::ComputerNormal;
    menu.settings.seats[2] = SeatKind::Person;
    // The word stands before the first computer only; the person between the others does not bring
    // it back.
    EXPECT_EQ(SetupMenuLineText(menu, 1), "Players: 4 (computer normal, hard, you, easy)");
}

TEST(SetupMenuText, ThemeNames) {
    EXPECT_STREQ(ThemeName(0), "random");
    EXPECT_STREQ(ThemeName(1), "india theme");
    EXPECT_STREQ(ThemeName(2), "chick theme");
    EXPECT_STREQ(ThemeName(3), "war theme");
    // A number outside 0 to 3 gives an empty text, not a null pointer.
    EXPECT_STREQ(ThemeName(4), "");
    EXPECT_STREQ(ThemeName(-1), "");
}

// The menu's choice is one above the theme's index, because choice 0 means random: choice 3 gives
// index 2.
TEST(MatchTheme, ChosenThemeIsFixedAndRandomStaysInRange) {
    EXPECT_EQ(ThemeForGame(1), 0);
    EXPECT_EQ(ThemeForGame(3), 2);
    bool seen[themeCount] = {};
    for (int i = 0; i < 200; ++i) {
        const ThemeIndex theme = ThemeForGame(0);
        // These two stop the test at once, since theme is used as an index into seen just below.
        ASSERT_GE(theme, 0);
        ASSERT_LT(theme, themeCount);
        seen[theme] = true;
    }
    // With three equally likely themes, 200 draws miss one of them with a chance too small to
    // matter, so this does not fail by bad luck.
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

}  // namespace
