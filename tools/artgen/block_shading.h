// Shape-aware shading shared by the block painters: how far a pixel lies from the piece's edge or
// its cell's edge, and the bevel that lights top-left edges and shades bottom-right ones.
#pragma once

#include "block_file.h"
#include "image.h"

constexpr int32_t cellPixels = 16;

// Pixel distances to the nearest pixel outside the region, in each direction, capped at 15.
struct EdgeDistances {
    int32_t up;
    int32_t down;
    int32_t left;
    int32_t right;
};

bool SolidPixel(const BlockArt& block, int32_t x, int32_t y);
// Distances to the edge of the whole piece (empty cells and the picture's border).
EdgeDistances PieceEdges(const BlockArt& block, int32_t x, int32_t y);
// Distances to the edge of the pixel's own 16 x 16 cell.
EdgeDistances CellEdges(int32_t x, int32_t y);
// True when one of the eight neighbours lies outside the piece.
bool OnPieceRim(const BlockArt& block, int32_t x, int32_t y);
// Lightens within width pixels of the top and left edges, darkens near the bottom and right.
Colour Bevel(const Colour& c, const EdgeDistances& edges, int32_t width, float light, float shade);
Colour Lighten(const Colour& c, float amount);
Colour Darken(const Colour& c, float amount);
