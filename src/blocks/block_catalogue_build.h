// Building the block catalogue and the graphics set from the block file's meaningful lines, with
// pictures from any decoder. LoadBlockCatalogue hands it the archive's pictures.
#pragma once

#include <vector>

#include "blocks/block_file_lines.h"
#include "blocks/block_pictures.h"

// Loads the break overlays and the break animation, empties GameAssets::blockCatalogue, parses the
// lines into it, then loads the terrain and the screen pictures. False with the SDL error text set
// at the first failure.
bool BuildBlockCatalogue(const std::vector<BlockFileLine>& lines, const PictureDecoder& decode);
