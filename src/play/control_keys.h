// The players' control sets: the keys that shift a field's falling block left and right.
#pragma once

#include <SDL.h>

#include <cstdint>

struct ControlKeys {
    SDLKey left;
    SDLKey right;
};

// The keys of control set 1..4 (arrows; A and D; J and L; keypad 4 and 6), or null for any other
// set. PlayerField::ReadControls reads them; the simulator's bots press them.
const ControlKeys* ControlKeysOf(int32_t controlSet);
