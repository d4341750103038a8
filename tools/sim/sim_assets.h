// What a headless game needs from start-up: SDL on its dummy video driver with an 800 x 600
// screen, the archive, the font, the block catalogue and the graphics set; no audio.
#pragma once

#include <string>

// Opens everything from the archive at datafilePath. A non-empty blockFilePath replaces the
// archive's block file with that file. False with the reason in error.
bool OpenSimAssets(const std::string& datafilePath, const std::string& blockFilePath,
                   std::string& error);

void CloseSimAssets();

// Lays the block file at the path over GameAssets::datafile as a one-entry archive, so the game's
// loader reads it as it reads the archive's own. False with the reason in error.
bool LayBlockFileOver(const std::string& blockFilePath, std::string& error);
