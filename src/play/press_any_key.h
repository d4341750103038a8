// The "Press any key to continue..." screens: which presses leave them, and the wait itself.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "shell/ground/gamepad_snapshot.h"

// Presses this soon after the screen appeared belong to the game just played.
constexpr int32_t pressAnyKeyGraceMs = 500;

// A held key released and pressed again within this time is still held: the X server's own key
// repeat sends a release and a press at once, and SDL passes the pair on when it cannot see both
// together (on a loaded machine). Nobody presses a key again so soon after letting it go.
constexpr int32_t keyRepeatPairMs = 50;

// What the rule needs to know of one event.
enum class PressAnyKeyInput { Press, Release, Other };

// Keys (identified by an integer: for the keyboard the SDLKey, for a gamepad's button
// GamepadButtonKey) that cannot leave the screen until they are released: those down when the
// screen was drawn and those first pressed in the grace time. Their repeats arrive as presses too.
struct PressAnyKeyState {
    std::set<int32_t> heldKeys;
    // When each held key was last released, in ms after the screen appeared.
    std::map<int32_t, int32_t> releasedAtMs;
};

// The key number of button (0..255) of joystick pad, after every keyboard key.
constexpr int32_t GamepadButtonKey(int32_t pad, int32_t button) {
    return SDLK_LAST + pad * 256 + button;
}

// The state of a screen drawn while the keys set in keyState (keyCount entries) and the pads'
// buttons were down.
PressAnyKeyState StartPressAnyKey(const Uint8* keyState, int32_t keyCount,
                                  const std::vector<GamepadSnapshot>& pads);

// True when this event, elapsedMs after the screen appeared, leaves the screen: only a fresh press
// after the grace time does.
bool PressAnyKeyLeaves(PressAnyKeyState& state, PressAnyKeyInput input, int32_t key,
                       int32_t elapsedMs);

// A "Press any key" screen that another loop keeps (a network match services its session while it
// waits): what was held when it appeared, and when.
struct AnyKeyWait {
    PressAnyKeyState state;
    uint32_t shownAtMs = 0;
};

enum class AnyKeyAnswer { waiting, pressed, closed };

// Starts waiting on the screen just presented.
AnyKeyWait StartAnyKeyWait();
// Takes the pending events: pressed on a fresh key or gamepad button, closed on a request to close
// the window; notes an exposed or resized window (NoteScreenExposed); never waits.
AnyKeyAnswer PollAnyKey(AnyKeyWait& wait);

// Writes "Press any key to continue..." in the middle of the screen in the game's font (once it is
// loaded); the end screens and the results screen draw it over their pictures.
void DrawPressAnyKeyText();

// Waits for a fresh key or gamepad button on the screen just presented, at the menus' frame rate
// and presenting it again when the window is exposed or resized; closing the window ends the
// process with status 0. Reads the clock but leaves the frame clock alone.
void WaitForAnyKey();
