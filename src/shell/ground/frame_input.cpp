// The shared start of a frame: events, keys, clock.
#include "shell/ground/frame_input.h"

#include <SDL.h>

#include "platform/clock.h"
#include "shell/ground/frame_pacing.h"
#include "shell/ground/game_assets.h"
#include "shell/ground/gamepads.h"

// Drains SDL's queue, letting one event feed several outputs, then takes the keyboard array and
// the clock, so both stand for the moment after the last event.
bool ReadFrameInput(GamepadKeyMap padKeys, std::string* typed, std::vector<SDLKey>* pressed) {
    bool closeRequested = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        closeRequested = closeRequested || event.type == SDL_QUIT;
        if (event.type == SDL_VIDEOEXPOSE || event.type == SDL_VIDEORESIZE) {
            NoteScreenExposed();
        }
        if (pressed != nullptr && event.type == SDL_KEYDOWN) {
            pressed->push_back(event.key.keysym.sym);
        }
        if (typed == nullptr || event.type != SDL_KEYDOWN) {
            continue;
        }
        // SDL 1.2 fills unicode only while SDL_EnableUNICODE is on; otherwise it is 0 and adds
        // nothing, while Backspace is still found by its key. The range keeps plain ASCII: 0x41
        // adds 'A', 0xE9 adds nothing.
        const Uint16 unicode = event.key.keysym.unicode;
        if (event.key.keysym.sym == SDLK_BACKSPACE) {
            typed->push_back('\b');
        } else if (unicode >= 0x20 && unicode < 0x7F) {
            typed->push_back(static_cast<char>(unicode));
        }
    }
    SDL_PumpEvents();
    GameAssets::keyState =
        padKeys != nullptr ? KeyStateWithGamepads(padKeys) : SDL_GetKeyState(nullptr);
    GameAssets::frameNow = timeGetTime();
    return closeRequested;
}
