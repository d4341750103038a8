// The game's 800 x 600 picture on the display: full screen or in a window, as the settings ask and
// as the SDL library can. SDL 1.2 on SDL 2 fills a full screen at the desktop's resolution,
// scaling the picture with black bars and without a mode switch, and scales a window's picture to
// any size, the window's chosen size or one the player drags it to. The classic library switches
// the display to the picture's mode for full screen and has windows of the picture's size only.
// Nothing the game draws changes: the picture is the same, pixel for pixel, before scaling.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "shell/ground/settings.h"

struct VideoRequest {
    Uint32 flags = 0;         // SDL_SetVideoMode's
    int32_t windowScale = 1;  // the window's size in picture sizes
};

// What a display choice asks of the library: onSdl2 when SDL 1.2 on SDL 2 runs the game.
VideoRequest VideoRequestFor(DisplayChoice display, bool onSdl2);

// How SDL 1.2 on SDL 2 fills in the scaled picture: it reads this once, when SDL starts, so it is
// chosen before SDL_Init and holds for the run. The classic library does not scale.
void ChooseScaling(Scaling scaling);

// The display choice of a run: the settings', in a window when the command line said -window.
DisplayChoice DisplayForRun(DisplayChoice chosen, bool commandLineWindow);

// Sets the 800 x 600 x 32 video mode for the display choice into GameAssets::screen and takes the
// display's refresh rate for the frame pacing; false with the SDL error text set when the mode
// cannot be set. What the SDL library writes to the standard error stream meanwhile is passed on
// only then: on success the game stays silent. Called at start-up, and again when the Settings
// screen changed the display.
bool OpenVideoMode(DisplayChoice display);
