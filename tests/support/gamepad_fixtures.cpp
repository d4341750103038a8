// Merged key states for the tests of the menus and the game with gamepads.
#include "support/gamepad_fixtures.h"

KeyArray HeldKeys(std::initializer_list<SDLKey> keyboard) {
    KeyArray keys{};
    for (SDLKey key : keyboard) {
        keys[key] = 1;
    }
    return keys;
}

KeyArray KeysWithPads(const std::vector<GamepadSnapshot>& pads, GamepadKeyMap map,
                      std::initializer_list<SDLKey> keyboard) {
    const KeyArray keys = HeldKeys(keyboard);
    KeyArray merged{};
    MergeGamepadKeys(keys.data(), SDLK_LAST, pads, map, merged.data());
    return merged;
}
