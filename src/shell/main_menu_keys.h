// The main menu's highlight and its key rules, kept apart from the screen loop so that they depend
// only on the menu, the key array and the elapsed time.
#pragma once

#include <SDL.h>

#include <cstdint>

constexpr int32_t mainMenuItems = 6;

struct MainMenu {
    // 1 New game, 2 Settings, 3 Replays, 4 Credits, 5 Network game, 6 Quit
    int32_t selectedLine = 1;
    int32_t menuKeyDelay = 0;
};

enum class MainMenuAction { None, NewGame, Settings, Replays, Credits, NetworkGame, Quit };

// One frame of key handling: counts the key delay down by elapsedMs and, once it has run out, moves
// the highlight on Up and Down and reports what Return chose. Escape does nothing here.
MainMenuAction UpdateMainMenu(MainMenu& menu, const Uint8* keys, int32_t elapsedMs);
