// The start every screen's frame shares: the pending events, the keyboard and the clock.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "shell/ground/gamepad_snapshot.h"

// Takes every pending event, pumps the event loop, stores the keyboard state array in
// GameAssets::keyState and reads the clock into GameAssets::frameNow. Every event but a request to
// close the window is dropped; true when such a request was among them, and the screen decides
// what it does. Each screen's frame loop calls it first in every frame. A screen that gamepads
// steer passes how a pad's directions and button press its keys; the key state then holds those
// keys as well. A screen where the player types passes `typed`: the printable characters of the
// key presses are added to it in order, and Backspace as '\b'. A screen that takes keys as they
// are pressed passes `pressed`: the key of every key press (SDL's repeats too) is added in order.
bool ReadFrameInput(GamepadKeyMap padKeys = nullptr, std::string* typed = nullptr,
                    std::vector<SDLKey>* pressed = nullptr);
