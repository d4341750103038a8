// The mapping from a gamepad snapshot to the directions, button and keys it holds.
#include "shell/ground/gamepad_snapshot.h"

#include <cstring>

// Hat and stick are joined with OR, so neither cancels the other: hat left with the stick pushed
// right holds both left and right.
GamepadHeld GamepadHeldOf(const GamepadSnapshot& pad) {
    GamepadHeld held;
    if (!pad.hats.empty()) {
        const Uint8 hat = pad.hats[0];
        held.left = (hat & SDL_HAT_LEFT) != 0;
        held.right = (hat & SDL_HAT_RIGHT) != 0;
        held.up = (hat & SDL_HAT_UP) != 0;
        held.down = (hat & SDL_HAT_DOWN) != 0;
    }
    if (!pad.axes.empty()) {
        held.left = held.left || pad.axes[0] < -gamepadDeadZone;
        held.right = held.right || pad.axes[0] > gamepadDeadZone;
    }
    // Checked apart from axis 0, because a device may report a single axis.
    if (pad.axes.size() > 1) {
        held.up = held.up || pad.axes[1] < -gamepadDeadZone;
        held.down = held.down || pad.axes[1] > gamepadDeadZone;
    }
    held.button = !pad.buttons.empty() && pad.buttons[0] != 0;
    return held;
}

void MergeGamepadKeys(const Uint8* keys, int32_t keyCount, const std::vector<GamepadSnapshot>& pads,
                      GamepadKeyMap map, Uint8* merged) {
    // The map writes into this copy, so the source array stays as it was. merged must have room
    // for keyCount entries and must not overlap keys.
    std::memcpy(merged, keys, static_cast<size_t>(keyCount));
    for (size_t pad = 0; pad < pads.size(); ++pad) {
        map(merged, static_cast<int32_t>(pad), GamepadHeldOf(pads[pad]));
    }
}
