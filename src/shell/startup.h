// Start-up and shutdown of the whole program.
#pragma once

// Runs the program with its command line; ends the process with status 0 or 1.
int RunGame(int argc, char** argv);

// Start-up after the command line, up to the intro: SDL and the window, the archive and the font,
// audio, the random seed, the block catalogue and the graphics set. A failure ends the process
// with its message and status 1.
void StartUp();
// Releases what shutdown releases: the catalogue, the music, the archive and the font.
void ReleaseStartUp();
