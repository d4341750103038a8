// The block file read through the game's own parser, plus the "# <material>: ..." comment before
// each piece, which names the material the piece is painted as.
#pragma once

#include <string>
#include <vector>

#include "blocks/block.h"

struct BlockArt {
    Block shape;  // as the game reads it: size, cells and picture name
    std::string material;
};

// False with a message on stderr when the file cannot be read, the game would reject it, or a
// piece has no known material.
bool ReadBlockFile(const std::string& path, const std::vector<std::string>& materials,
                   std::vector<BlockArt>& blocks);
