// The players' gamepads: up to four joysticks opened at start-up, read once a frame into snapshots
// and merged into the key state that the screens' rules read. With no joystick nothing changes.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "shell/ground/gamepad_snapshot.h"

// Joystick k (0-based) plays for player k + 1; further joysticks are left closed.
constexpr int32_t maxGamepads = 4;

// Opens SDL's joystick subsystem and the first four joysticks in SDL's order, with their events on
// (the "Press any key" screens wait for button presses). Silent: a failure, or no joystick, leaves
// everything as it was. Called by start-up once the video mode is set; the joysticks close at exit.
void OpenGamepads();

// A snapshot of every joystick considered at start-up, by joystick index, as of the last event pump
// (a joystick that did not open holds nothing); empty without joysticks.
const std::vector<GamepadSnapshot>& ReadGamepads();

// SDL's key array with the keys the pads hold under map set as well, for GameAssets::keyState;
// while no pad is open, SDL's own array. The screens call it once a frame after pumping events.
const Uint8* KeyStateWithGamepads(GamepadKeyMap map);
