// The four control sets, as the settings hold them, and which of a set's keys are held.
#include "play/control_keys.h"

#include "shell/ground/game_assets.h"

const ControlKeys* ControlKeysOf(int32_t controlSet) {
    if (controlSet < 1 || controlSet > seatCount) {
        return nullptr;
    }
    return &GameAssets::settings.keys[controlSet - 1];
}

FieldControls HeldControls(const Uint8* keyState, int32_t controlSet) {
    FieldControls held;
    const ControlKeys* keys = ControlKeysOf(controlSet);
    if (keyState == nullptr || keys == nullptr) {
        return held;
    }
    held.leftHeld = keyState[keys->left] != 0;
    held.rightHeld = keyState[keys->right] != 0;
    return held;
}
