// The Settings screen's key rules and texts.
#include "shell/settings_menu.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "support/gamepad_fixtures.h"

namespace {

SettingsMenuAction Press(SettingsMenu& menu, std::initializer_list<SDLKey> held, int32_t ms = 0) {
    return UpdateSettingsMenu(menu, HeldKeys(held).data(), ms);
}

SettingsMenu OnLine(int32_t line) {
    SettingsMenu menu;
    menu.selectedLine = line;
    return menu;
}

TEST(SettingsMenuKeys, HighlightAndDelayAsInTheSetUpMenu) {
    SettingsMenu menu;
    Press(menu, {SDLK_UP});
    EXPECT_EQ(menu.selectedLine, 1);
    EXPECT_EQ(menu.menuKeyDelay, 100);
    Press(menu, {SDLK_DOWN}, 99);
    EXPECT_EQ(menu.selectedLine, 1);
    Press(menu, {SDLK_DOWN}, 1);
    EXPECT_EQ(menu.selectedLine, 2);
    for (int i = 0; i < 10; ++i) {
        Press(menu, {SDLK_DOWN}, 100);
    }
    EXPECT_EQ(menu.selectedLine, 8);
    // A clock that runs back counts as no time.
    Press(menu, {SDLK_UP}, -500);
    EXPECT_EQ(menu.selectedLine, 8);
}

TEST(SettingsMenuKeys, SeatsGoRoundPersonEasyNormalHard) {
    SettingsMenu menu = OnLine(2);
    const char* const right[] = {"> Player 2: computer: easy", "> Player 2: computer: normal",
                                 "> Player 2: computer: hard", "> Player 2: keys: A / D"};
    for (const char* text : right) {
        Press(menu, {SDLK_RIGHT}, 100);
        EXPECT_EQ(SettingsMenuLineText(menu, 2), text);
    }
    Press(menu, {SDLK_LEFT}, 100);
    EXPECT_EQ(menu.settings.seats[1], SeatKind::ComputerHard);
    for (int32_t seat : {0, 2, 3}) {
        EXPECT_EQ(menu.settings.seats[seat], SeatKind::Person);
    }
}

TEST(SettingsMenuKeys, EverySeatsLineChangesItsOwnSeatOnly) {
    for (int32_t line = 1; line <= seatCount; ++line) {
        SCOPED_TRACE(line);
        SettingsMenu menu = OnLine(line);
        Press(menu, {SDLK_RIGHT});
        for (int32_t seat = 0; seat < seatCount; ++seat) {
            EXPECT_EQ(menu.settings.seats[seat],
                      seat == line - 1 ? SeatKind::ComputerEasy : SeatKind::Person);
        }
    }
}

TEST(SettingsMenuKeys, DisplaySwitchesAndVolumesStopAtTheEnds) {
    SettingsMenu display = OnLine(5);
    Press(display, {SDLK_LEFT});
    EXPECT_FALSE(display.settings.fullScreen);
    Press(display, {SDLK_RIGHT}, 100);
    EXPECT_TRUE(display.settings.fullScreen);
    // Both at once switch twice, as "Win by" does.
    Press(display, {SDLK_LEFT, SDLK_RIGHT}, 100);
    EXPECT_TRUE(display.settings.fullScreen);

    SettingsMenu music = OnLine(6);
    Press(music, {SDLK_RIGHT});
    EXPECT_EQ(music.settings.musicVolume, 10);
    EXPECT_EQ(music.menuKeyDelay, 100);
    for (int i = 0; i < 12; ++i) {
        Press(music, {SDLK_LEFT}, 100);
    }
    EXPECT_EQ(music.settings.musicVolume, 0);
    EXPECT_EQ(music.settings.effectsVolume, 10);
    SettingsMenu effects = OnLine(7);
    Press(effects, {SDLK_LEFT});
    EXPECT_EQ(effects.settings.effectsVolume, 9);
    EXPECT_EQ(effects.settings.musicVolume, 10);
}

TEST(SettingsMenuKeys, ReturnLeavesOnlyFromBack) {
    for (int32_t line = 1; line <= 8; ++line) {
        SettingsMenu menu = OnLine(line);
        const SettingsMenuAction action = Press(menu, {SDLK_RETURN});
        EXPECT_EQ(action, line == 8 ? SettingsMenuAction::Back : SettingsMenuAction::None) << line;
        EXPECT_EQ(menu.menuKeyDelay, 0) << line;
        EXPECT_EQ(menu.settings, Settings()) << line;
    }
    // Left and Right on "Back" change nothing but start the delay; Escape does nothing.
    SettingsMenu back = OnLine(8);
    Press(back, {SDLK_LEFT, SDLK_ESCAPE});
    EXPECT_EQ(back.settings, Settings());
    EXPECT_EQ(back.menuKeyDelay, 100);
    SettingsMenu escape;
    EXPECT_EQ(Press(escape, {SDLK_ESCAPE}), SettingsMenuAction::None);
    EXPECT_EQ(escape.menuKeyDelay, 0);
}

TEST(SettingsMenuText, EveryLineOfTheDefaults) {
    SettingsMenu menu;
    const char* const expected[] = {"> Player 1: keys: Left / Right",
                                    "Player 2: keys: A / D",
                                    "Player 3: keys: J / L",
                                    "Player 4: keys: keypad 4 / 6",
                                    "Display: full screen",
                                    "Music volume: 10",
                                    "Effects volume: 10",
                                    "Back"};
    for (int32_t line = 1; line <= 8; ++line) {
        EXPECT_EQ(SettingsMenuLineText(menu, line), expected[line - 1]);
    }
    menu.selectedLine = 8;
    menu.settings.fullScreen = false;
    menu.settings.effectsVolume = 0;
    EXPECT_EQ(SettingsMenuLineText(menu, 5), "Display: window");
    EXPECT_EQ(SettingsMenuLineText(menu, 7), "Effects volume: 0");
    EXPECT_EQ(SettingsMenuLineText(menu, 8), "> Back");
}

}  // namespace
