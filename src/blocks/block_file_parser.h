// Reading block descriptions from the meaningful lines of the block file. One description is a
// header (width, height, weight, capacity, strength), one shape row per grid row and a picture
// line; each completed prototype is appended to the catalogue with its intact and damage pictures.
#pragma once

#include <SDL.h>

#include <vector>

#include "blocks/block_catalogue.h"
#include "blocks/block_file_lines.h"
#include "blocks/block_pictures.h"
#include "blocks/owned_surface.h"

// Where the reading of the meaningful lines has got to.
using BlockFileCursor = std::vector<BlockFileLine>::const_iterator;

// Reads the description that starts at line (not end) into block: its size, values, shape and
// picture name, without pictures. Leaves line after the description; false with the SDL error text
// set at the first fault. The art generator paints from these descriptions.
bool ReadBlockDescription(BlockFileCursor& line, BlockFileCursor end, Block& block);

// Reads every description and loads its pictures; false with the SDL error text set at the first
// fault. Prototypes completed before the fault stay in the catalogue; the faulty one is discarded
// with its pictures.
bool ParseBlockFile(const std::vector<BlockFileLine>& lines,
                    const std::vector<OwnedSurface>& breakOverlays, const PictureDecoder& decode,
                    BlockCatalogue& catalogue);
