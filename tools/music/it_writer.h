// Impulse Tracker module encoding in sample mode: the subset the game's mixer plays (16-bit signed
// samples, packed patterns that always carry their mask byte).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "module_song.h"

// The whole .it file. Returns an empty vector and sets error when the song does not fit the
// format (more than 64 channels, 99 samples, 200 patterns or 200 rows).
std::vector<uint8_t> EncodeIt(const ModuleSong& song, std::string& error);
