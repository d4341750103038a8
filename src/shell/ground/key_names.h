// The names of the keys, as the settings file stores them and the Settings screen shows them. The
// file's names are SDL 1.2's own (SDL_GetKeyName: "left", "a", "[4]", "right shift"), kept here
// once so that the file reads the same before SDL starts and whichever SDL library runs the game.
#pragma once

#include <SDL.h>

#include <string>

// SDL 1.2's name of the key; empty for a key that has none.
std::string KeyName(SDLKey key);
// The key of one of those names; false for a name no key has.
bool KeyFromName(const std::string& name, SDLKey& key);
// The key as the Settings screen names it: "Left", "A", "Right shift", "keypad 4".
std::string ShownKeyName(SDLKey key);
