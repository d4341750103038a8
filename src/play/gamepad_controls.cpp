// Each gamepad on its own player's control keys.
#include "play/gamepad_controls.h"

#include "play/control_keys.h"
#include "shell/ground/gamepads.h"

void PressControlKeys(Uint8* keys, int32_t pad, const GamepadHeld& held) {
    const ControlKeys* controls = ControlKeysOf(pad + 1);
    if (controls == nullptr) {
        return;
    }
    HoldKey(keys, controls->left, held.left);
    HoldKey(keys, controls->right, held.right);
}
