// The "Press any key to continue..." screens: a key or button held from the game before, its
// repeats and a tap meant for the game do not skip them.
#include "play/press_any_key.h"

#include <sge.h>

#include <cstdlib>

#include "platform/clock.h"
#include "shell/ground/frame_pacing.h"
#include "shell/ground/game_assets.h"
#include "shell/ground/gamepads.h"

// Tells a fresh press from keys still held or tapped just after the screen appeared. The wait
// starts by recording what is down; each event polled afterwards becomes a press, a release or
// neither, and is judged against that record and the time since the start. Keyboard keys and
// gamepad buttons share one set of numbers, so one rule serves both. WaitForAnyKey repeats the
// poll once per frame, while another loop can poll for itself.
PressAnyKeyState StartPressAnyKey(const Uint8* keyState, int32_t keyCount,
                                  const std::vector<GamepadSnapshot>& pads) {
    PressAnyKeyState state;
    for (int32_t key = 0; key < keyCount; ++key) {
        if (keyState[key]) {
            state.heldKeys.insert(key);
        }
    }
    for (size_t pad = 0; pad < pads.size(); ++pad) {
        for (size_t button = 0; button < pads[pad].buttons.size(); ++button) {
            if (pads[pad].buttons[button]) {
                state.heldKeys.insert(
                    GamepadButtonKey(static_cast<int32_t>(pad), static_cast<int32_t>(button)));
            }
        }
    }
    return state;
}

bool PressAnyKeyLeaves(PressAnyKeyState& state, PressAnyKeyInput input, int32_t key,
                       int32_t elapsedMs) {
    if (input == PressAnyKeyInput::Release) {
        // Only a key on the held list gets a release time; the release of any other key changes
        // nothing.
        if (state.heldKeys.erase(key) != 0) {
            state.releasedAtMs[key] = elapsedMs;
        }
        return false;
    }
    if (input != PressAnyKeyInput::Press || state.heldKeys.count(key) != 0) {
        return false;
    }
    const auto released = state.releasedAtMs.find(key);
    // A held key released at 600 ms and pressed at 610 goes back on the held list, as 10 is under
    // 50. Pressed at 700 instead, it passes this test and the grace test, and leaves.
    if (released != state.releasedAtMs.end() && elapsedMs - released->second < keyRepeatPairMs) {
        state.heldKeys.insert(key);
        return false;
    }
    if (elapsedMs < pressAnyKeyGraceMs) {
        // Still held when the grace time ends, its repeats must not leave either.
        state.heldKeys.insert(key);
        return false;
    }
    return true;
}

AnyKeyWait StartAnyKeyWait() {
    // Brings SDL's key array up to date before it is read, while the events stay queued for
    // PollAnyKey.
    SDL_PumpEvents();
    int32_t keyCount = 0;
    const Uint8* keyState = SDL_GetKeyState(&keyCount);
    return AnyKeyWait{StartPressAnyKey(keyState, keyCount, ReadGamepads()), timeGetTime()};
}

AnyKeyAnswer PollAnyKey(AnyKeyWait& wait) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            return AnyKeyAnswer::closed;
        }
        if (event.type == SDL_VIDEOEXPOSE || event.type == SDL_VIDEORESIZE) {
            NoteScreenExposed();
        }
        PressAnyKeyInput input = PressAnyKeyInput::Other;
        int32_t key = 0;
        if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
            input = event.type == SDL_KEYDOWN ? PressAnyKeyInput::Press : PressAnyKeyInput::Release;
            key = event.key.keysym.sym;
        } else if (event.type == SDL_JOYBUTTONDOWN || event.type == SDL_JOYBUTTONUP) {
            input = event.type == SDL_JOYBUTTONDOWN ? PressAnyKeyInput::Press
                                                    : PressAnyKeyInput::Release;
            // The joystick number must match the pad's place in the list StartPressAnyKey read, or
            // a held button would count as fresh.
            key = GamepadButtonKey(event.jbutton.which, event.jbutton.button);
        }
        // Unsigned subtraction stays right when the clock wraps: shown at 4294967290 and read at
        // 10 gives 16 ms. The time is that of the poll, not of the event.
        const auto elapsedMs = static_cast<int32_t>(timeGetTime() - wait.shownAtMs);
        if (PressAnyKeyLeaves(wait.state, input, key, elapsedMs)) {
            return AnyKeyAnswer::pressed;
        }
    }
    return AnyKeyAnswer::waiting;
}

void DrawPressAnyKeyText() {
    char text[] = "Press any key to continue...";
    if (GameAssets::font != nullptr) {
        const SDL_Rect size = sge_BF_TextSize(GameAssets::font, text);
        sge_BF_textout(GameAssets::screen, GameAssets::font, text,
                       static_cast<Sint16>(400 - size.w / 2),
                       static_cast<Sint16>(300 - size.h / 2));
    }
}

// Returns only on a fresh press; a close request never comes back to the caller.
void WaitForAnyKey() {
    AnyKeyWait wait = StartAnyKeyWait();
    for (;;) {
        const AnyKeyAnswer answer = PollAnyKey(wait);
        if (answer == AnyKeyAnswer::closed) {
            std::exit(0);
        }
        if (answer == AnyKeyAnswer::pressed) {
            return;
        }
        // At the menus' rate; a window resized meanwhile shows the picture scaled to its new size.
        WaitWithPicture();
    }
}
