// The table of the four control sets, and which of a set's keys are held.
#include "play/control_keys.h"

namespace {

constexpr ControlKeys controlKeys[] = {
    {SDLK_LEFT, SDLK_RIGHT}, {SDLK_a, SDLK_d}, {SDLK_j, SDLK_l}, {SDLK_KP4, SDLK_KP6}};

}  // namespace

const ControlKeys* ControlKeysOf(int32_t controlSet) {
    if (controlSet < 1 || controlSet > 4) {
        return nullptr;
    }
    return &controlKeys[controlSet - 1];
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
