// The key state of the menus: the keyboard, and on every gamepad the first hat or stick as the
// arrow keys and the first button as Return.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "shell/ground/gamepad_snapshot.h"

// Any pad: its directions as the arrow keys, its first button as Return.
void PressMenuKeys(Uint8* keys, int32_t pad, const GamepadHeld& held);
