// Turns a parsed score into a module song: synthesizes each instrument into a sample and, for IT,
// sets every channel's pan at the top of each pattern (the player ignores IT header pans).
#pragma once

#include <string>

#include "module_song.h"
#include "score.h"

enum class ModuleFormat { kS3m, kIt };

// False with error when an instrument kind is unknown.
bool BuildModule(const Score& score, ModuleFormat format, ModuleSong& song, std::string& error);
