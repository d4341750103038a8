// Scream Tracker 3 module encoding: the subset the game's mixer plays (16-bit signed samples, pan
// table, packed 64-row patterns, shorter patterns ended by a break).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "module_song.h"

// The whole .s3m file. Returns an empty vector and sets error when the song does not fit the
// format (more than 16 channels, 99 samples, 100 patterns or 64 rows, a note below C-1).
std::vector<uint8_t> EncodeS3m(const ModuleSong& song, std::string& error);
