// What the game asks of SDL 2 when SDL 1.2 on SDL 2 (Debian's libsdl1.2-compat) runs it in place
// of the classic SDL 1.2: SDL 1.2's interface cannot size a window beyond its picture nor tell the
// display's refresh rate. With the classic library each of these does nothing.
#pragma once

#include <cstdint>

// True when the SDL 1.2 library the game runs on is SDL 1.2 on SDL 2, which reports itself as
// version 1.2.50 or later.
bool RunningOnSdl2();

// Sets the size of the game's window in screen pixels (SDL 2 scales the picture into it) and puts
// it in the middle of its display; false when the window is not SDL 2's.
bool SetSdl2WindowSize(int32_t width, int32_t height);

// The refresh rate in hertz of the display the game's window is on; 0 when it is not known.
int32_t Sdl2RefreshHz();
