// The game's surroundings for the commands that load an archive the way the game does: SDL video
// on its dummy driver with an 800 x 600 display surface, the mixer on the dummy audio driver, and
// the archive as GameAssets::datafile. Nothing is shown, heard or printed.
#pragma once

#include <string>

// False with the reason in error.
bool OpenGameSession(const std::string& archive, std::string& error);

// Releases the block catalogue, the graphics set, the font and the archive, and closes SDL.
void CloseGameSession();
