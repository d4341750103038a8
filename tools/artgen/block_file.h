// Reads the block file as the game does (lines with "#" skipped, fields split at spaces, commas
// and double quotes) and also picks up the "# <material>: ..." comment before each piece.
#pragma once

#include <string>
#include <vector>

struct BlockArt {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<int32_t> cells;  // row by row from the top; 1 = solid
    std::string material;
    std::string imageName;

    bool Solid(int32_t col, int32_t row) const {
        return col >= 0 && row >= 0 && col < width && row < height && cells[row * width + col] == 1;
    }
};

// False with a message on stderr when the file cannot be read, is malformed, or a piece has no
// known material.
bool ReadBlockFile(const std::string& path, const std::vector<std::string>& materials,
                   std::vector<BlockArt>& blocks);
