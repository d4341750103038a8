// The set-up menu's choices and its key rules, kept apart from the screen loop so that they depend
// only on the menu, the key array and the elapsed time.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "play/match_settings.h"
#include "shell/ground/game_assets.h"

constexpr int32_t setupMenuLines = 6;

struct MatchSetupMenu {
    int32_t selectedLine = 1;  // 1 Players, 2 Theme, 3 Games, 4 Win by, 5 Start game, 6 Back
    // The choices of lines 1 to 4: players, theme choice, games, win condition; and who sits at
    // each seat, from the settings, which the players' line names.
    MatchSettings settings;
    int32_t menuKeyDelay = 0;
};

enum class SetupMenuAction { None, StartMatch, Back };

// One frame of key handling: counts the key delay down by elapsedMs and, once it has run out, lets
// every held menu key act in order, each seeing what the ones before it did.
SetupMenuAction UpdateMatchSetupMenu(MatchSetupMenu& menu, const Uint8* keys, int32_t elapsedMs);

// The text of line 1..6, with "> " in front of the selected one. When the computer plays a seat of
// the match, the players' line says who plays each: "Players: 3 (you, computer hard, you)".
std::string SetupMenuLineText(const MatchSetupMenu& menu, int32_t line);

// The menu's name of a theme choice: "random", "india theme", ...; "" for none of them.
const char* ThemeName(ThemeChoice choice);

// The theme a game is played with: a fresh rand() draw for "random", else the chosen theme.
ThemeIndex ThemeForGame(ThemeChoice choice);
