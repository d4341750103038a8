// The key state a screen reads when the keyboard holds some keys and the gamepads are as given.
#pragma once

#include <SDL.h>

#include <array>
#include <initializer_list>
#include <vector>

#include "shell/ground/gamepad_snapshot.h"

using KeyArray = std::array<Uint8, SDLK_LAST>;

// The keyboard's held keys, every other key up.
KeyArray HeldKeys(std::initializer_list<SDLKey> keyboard);

// The keyboard's held keys with what the pads hold under map merged in.
KeyArray KeysWithPads(const std::vector<GamepadSnapshot>& pads, GamepadKeyMap map,
                      std::initializer_list<SDLKey> keyboard = {});
