// What a gamepad holds: a snapshot of its axes, hats and buttons, the directions and button it
// holds, and how those are written into a key array beside the keyboard's keys. Pure, so that tests
// drive it with snapshots of their own.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

// A stick is pushed when it is beyond a third of its range: a value above this or below its
// negative (10923 and -10923 are pushed, 10922 and -10922 are not).
constexpr int32_t gamepadDeadZone = 32767 / 3;

// One joystick as SDL reports it: axis values from -32768 to 32767, hat positions (SDL_HAT_*
// bits), buttons non-zero while down.
struct GamepadSnapshot {
    std::vector<Sint16> axes;
    std::vector<Uint8> hats;
    std::vector<Uint8> buttons;
};

// The directions the first hat or the first stick (axes 0 and 1, up is negative) holds, and whether
// the first button is down. A diagonal holds both of its directions.
struct GamepadHeld {
    bool left = false;
    bool right = false;
    bool up = false;
    bool down = false;
    bool button = false;
};

GamepadHeld GamepadHeldOf(const GamepadSnapshot& pad);

// Sets the keys that pad (its joystick index) holds in a key array; the menus and the game map
// pads differently.
using GamepadKeyMap = void (*)(Uint8* keys, int32_t pad, const GamepadHeld& held);

// merged (keyCount entries) = keys, with every key that some pad holds under map set as well.
void MergeGamepadKeys(const Uint8* keys, int32_t keyCount, const std::vector<GamepadSnapshot>& pads,
                      GamepadKeyMap map, Uint8* merged);

// Sets key in keys when held; a key the keyboard holds stays held.
inline void HoldKey(Uint8* keys, SDLKey key, bool held) {
    if (held) {
        keys[key] = 1;
    }
}
