// The Settings screen's lines and its key rules, kept apart from the screen loop so that they
// depend only on the menu, the key array and the elapsed time.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "shell/ground/settings.h"

constexpr int32_t settingsMenuLines = 8;

struct SettingsMenu {
    // 1..4 Player 1..4, 5 Display, 6 Music volume, 7 Effects volume, 8 Back
    int32_t selectedLine = 1;
    Settings settings;
    int32_t menuKeyDelay = 0;
};

enum class SettingsMenuAction { None, Back };

// One frame of key handling, as the set-up menu's: the key delay counts down by elapsedMs, then Up
// and Down move the highlight, Left and Right change the selected line's value (a seat and the
// display go round, a volume stops at 0 and 10) and Return on "Back" leaves.
SettingsMenuAction UpdateSettingsMenu(SettingsMenu& menu, const Uint8* keys, int32_t elapsedMs);

// The text of line 1..8, with "> " in front of the selected one.
std::string SettingsMenuLineText(const SettingsMenu& menu, int32_t line);
