// The open joysticks and their snapshots.
#include "shell/ground/gamepads.h"

#include <cstdlib>

namespace {

// A slot is null where no joystick was opened.
SDL_Joystick* joysticks[maxGamepads] = {};
// Runs parallel to joysticks: entry k describes slot k. Its size is the number of joysticks
// considered, not of those that opened.
std::vector<GamepadSnapshot> snapshots;
bool anyOpen = false;
// Kept between calls because KeyStateWithGamepads returns a pointer into it.
std::vector<Uint8> mergedKeys;

// Registered after SDL_Quit, so it runs before SDL closes the subsystem, which frees no joystick.
void CloseGamepads() {
    for (SDL_Joystick*& joystick : joysticks) {
        if (joystick != nullptr) {
            SDL_JoystickClose(joystick);
            joystick = nullptr;
        }
    }
    snapshots.clear();
    anyOpen = false;
}

}  // namespace

void OpenGamepads() {
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) < 0) {
        return;
    }
    const int32_t count = SDL_NumJoysticks() < maxGamepads ? SDL_NumJoysticks() : maxGamepads;
    // SDL_NumJoysticks can report an error as a negative number; that becomes an empty list, and
    // the loop below does not run.
    snapshots.assign(count > 0 ? count : 0, GamepadSnapshot{});
    for (int32_t k = 0; k < count; ++k) {
        // A failed open leaves null in its slot instead of moving the next joystick up, so each
        // index keeps its player.
        joysticks[k] = SDL_JoystickOpen(k);
        anyOpen = anyOpen || joysticks[k] != nullptr;
    }
    if (anyOpen) {
        SDL_JoystickEventState(SDL_ENABLE);
        std::atexit(CloseGamepads);
    }
}

const std::vector<GamepadSnapshot>& ReadGamepads() {
    for (size_t k = 0; k < snapshots.size(); ++k) {
        SDL_Joystick* joystick = joysticks[k];
        // The snapshot stays empty, as OpenGamepads made it, and GamepadHeldOf turns an empty one
        // into nothing held.
        if (joystick == nullptr) {
            continue;
        }
        GamepadSnapshot& pad = snapshots[k];
        pad.axes.resize(SDL_JoystickNumAxes(joystick));
        for (size_t i = 0; i < pad.axes.size(); ++i) {
            pad.axes[i] = SDL_JoystickGetAxis(joystick, static_cast<int>(i));
        }
        pad.hats.resize(SDL_JoystickNumHats(joystick));
        for (size_t i = 0; i < pad.hats.size(); ++i) {
            pad.hats[i] = SDL_JoystickGetHat(joystick, static_cast<int>(i));
        }
        pad.buttons.resize(SDL_JoystickNumButtons(joystick));
        for (size_t i = 0; i < pad.buttons.size(); ++i) {
            pad.buttons[i] = SDL_JoystickGetButton(joystick, static_cast<int>(i));
        }
    }
    return snapshots;
}

// The merged array is rewritten by the next call, so a caller that wants to compare two frames
// must copy it.
const Uint8* KeyStateWithGamepads(GamepadKeyMap map) {
    int keyCount = 0;
    const Uint8* keys = SDL_GetKeyState(&keyCount);
    // Without an open pad there is nothing to merge, so neither the copy nor the joystick reads
    // are made.
    if (!anyOpen) {
        return keys;
    }
    mergedKeys.resize(keyCount);
    MergeGamepadKeys(keys, keyCount, ReadGamepads(), map, mergedKeys.data());
    return mergedKeys.data();
}
