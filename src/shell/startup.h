// Start-up and shutdown of the program, step by step, so that a tool showing games the game's way
// (vorlith-sim --watch) takes the steps it needs as well. Each step that fails writes the game's
// message and ends the process with status 1.
#pragma once

#include "shell/ground/settings.h"

// SDL with audio and video, the 800 x 600 screen (full screen, or a window) with its caption, key
// repeat, SGE's updates off.
void OpenWindow(DisplayChoice display = DisplayChoice::FullScreen,
                Scaling scaling = Scaling::Sharp);
// The archive at the path (the game's is "data.cfl") and the font from it.
void OpenArchiveAndFont(const char* path);
// The mixer, the music from the working directory and the sound effects at the volumes of
// GameAssets::settings; on failure audio is off.
void OpenAudio();
// The block catalogue and the graphics set; a block file without blocks is refused.
void LoadBlocks();
// Releases what start-up loaded and ends the process with status 0.
[[noreturn]] void ShutDown();
// Start-up after the command line and the settings file, up to the intro: SDL and the window (the
// display choice, at the settings' scaling), the gamepads, the archive
// "data.cfl" and the font, audio, the random seed, the block catalogue and the graphics set. A
// failure ends the process with its message and status 1.
void StartUp(DisplayChoice display = DisplayChoice::FullScreen);
