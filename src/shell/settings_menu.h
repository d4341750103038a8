// The Settings screen's lines and its key rules, kept apart from the screen loop so that they
// depend only on the menu, the key array, the frame's key presses and the elapsed time.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "shell/ground/settings.h"

constexpr int32_t settingsMenuLines = 12;

// A seat choosing its keys: the left key, then the right one, each press checked against the
// other seats' keys and the menu keys.
struct KeyChoice {
    int32_t seat = -1;  // 0..3 while a seat chooses, -1 otherwise
    bool leftChosen = false;
    SDLKey left = SDLK_UNKNOWN;
    // The line that says why the last key was refused ("A is player 2's left key"), or empty.
    std::string refusal;
};

struct SettingsMenu {
    // 1..4 Player 1..4, 5 Reset keys, 6 Display, 7 Scaling, 8 Frame rate, 9 Music volume,
    // 10 Effects volume, 11 Lobby server, 12 Back
    int32_t selectedLine = 1;
    Settings settings;
    int32_t menuKeyDelay = 0;
    KeyChoice choice;
    // Keys down when a choice began and every key pressed during it: their presses (and SDL's
    // repeats) count again only once they are up, and the menu's own keys wait until all are up.
    std::vector<SDLKey> heldOver;
};

enum class SettingsMenuAction { None, Back };

// The menu as the screen opens with these settings while the keys in keys are down: the Return that
// chose "Settings" on the main menu, still held, must be let go before it chooses a seat's keys.
SettingsMenu OpenSettingsMenu(const Settings& settings, const Uint8* keys);

// One frame of key handling. While a seat chooses its keys, only the frame's key presses count:
// Escape ends the choice and the seat keeps its keys, a free key is taken (left, then right), and
// a key that another seat or the menus use is refused with a line that says whose it is. Otherwise,
// as the set-up menu's: the key delay counts down by elapsedMs, Up and Down move the highlight,
// Left and Right change the selected line's value (a seat, the display, the scaling and the frame
// rate go round, a volume stops at 0 and 10), and Return starts a person's choice of keys on a seat
// line, restores every seat's default keys on "Reset keys" and leaves on "Back". The characters
// typed go to the lobby server's line while it is selected ('\b' takes the last one away). keys
// holds SDLK_LAST entries.
SettingsMenuAction UpdateSettingsMenu(SettingsMenu& menu, const Uint8* keys, int32_t elapsedMs,
                                      const std::vector<SDLKey>& pressed = {},
                                      const std::string& typed = {});

// The text of line 1..12, with "> " in front of the selected one.
std::string SettingsMenuLineText(const SettingsMenu& menu, int32_t line);
