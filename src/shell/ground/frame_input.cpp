// The shared start of a frame: events, keys, clock.
#include "shell/ground/frame_input.h"

#include <SDL.h>

#include "platform/clock.h"
#include "shell/ground/game_assets.h"
#include "shell/ground/gamepads.h"

bool ReadFrameInput(GamepadKeyMap padKeys) {
    bool closeRequested = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        closeRequested = closeRequested || event.type == SDL_QUIT;
    }
    SDL_PumpEvents();
    GameAssets::keyState =
        padKeys != nullptr ? KeyStateWithGamepads(padKeys) : SDL_GetKeyState(nullptr);
    GameAssets::frameNow = timeGetTime();
    return closeRequested;
}
