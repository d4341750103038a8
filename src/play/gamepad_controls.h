// The game's key state: the keyboard, and each gamepad as its player's left and right keys.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "shell/ground/gamepad_snapshot.h"

// Pad k (0-based) holds the left and right keys of control set k + 1, so it steers player k + 1's
// field beside that player's keys; its up, down and button do nothing in a game.
void PressControlKeys(Uint8* keys, int32_t pad, const GamepadHeld& held);
