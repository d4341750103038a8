// The table of the four control sets.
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
