// Setting the video mode for the display settings, on either SDL 1.2 library.
#include "shell/ground/video_mode.h"

#include <cstdlib>

#include "shell/ground/frame_pacing.h"
#include "shell/ground/game_assets.h"
#include "shell/ground/held_stderr.h"
#include "shell/ground/sdl2_beneath.h"

VideoRequest VideoRequestFor(DisplayChoice display, bool onSdl2) {
    VideoRequest request;
    if (display == DisplayChoice::FullScreen) {
        request.flags = SDL_FULLSCREEN;
        return request;
    }
    if (onSdl2) {
        // SDL 2 scales what the window shows into whatever size it has.
        request.flags = SDL_RESIZABLE;
        request.windowScale = display == DisplayChoice::WindowX3   ? 3
                              : display == DisplayChoice::WindowX2 ? 2
                                                                   : 1;
    }
    return request;
}

DisplayChoice DisplayForRun(DisplayChoice chosen, bool commandLineWindow) {
    return commandLineWindow && chosen == DisplayChoice::FullScreen ? DisplayChoice::Window
                                                                    : chosen;
}

void ChooseScaling(Scaling scaling) {
    // The player's choice, over whatever the environment said.
    setenv("SDL12COMPAT_SCALE_METHOD", scaling == Scaling::Smooth ? "linear" : "nearest", 1);
}

bool OpenVideoMode(DisplayChoice display) {
    const bool onSdl2 = RunningOnSdl2();
    const VideoRequest request = VideoRequestFor(display, onSdl2);
    const HeldStandardError held = HoldStandardError();
    SDL_Surface* screen = SDL_SetVideoMode(800, 600, 32, request.flags);
    ReleaseStandardError(held, screen == nullptr);
    if (screen == nullptr) {
        return false;
    }
    GameAssets::screen = screen;
    // A new mode's screen holds no picture yet: the menus draw theirs again.
    NoteScreenExposed();
    if (onSdl2 && (request.flags & SDL_FULLSCREEN) == 0) {
        SetSdl2WindowSize(800 * request.windowScale, 600 * request.windowScale);
    }
    SetDisplayRefreshHz(onSdl2 ? Sdl2RefreshHz() : 0);
    return true;
}
