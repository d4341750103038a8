/*
 * Turns a pixel position into distances from the piece's or the cell's edge, and those distances
 * into light and shade. SolidPixel is the one test of what belongs to a piece; PieceEdges and
 * OnPieceRim build on it, while CellEdges needs no piece at all. Painters pass either set of
 * distances to Bevel.
 */
#include "block_shading.h"

#include <algorithm>

bool SolidPixel(const BlockArt& block, int32_t x, int32_t y) {
    // Needed because integer division truncates towards zero: -1 / 16 is 0 and would read the
    // first cell.
    if (x < 0 || y < 0) {
        return false;
    }
    return block.shape.IsSolid(x / cellPixels, y / cellPixels);
}

EdgeDistances PieceEdges(const BlockArt& block, int32_t x, int32_t y) {
    auto walk = [&](int32_t dx, int32_t dy) {
        int32_t d = 0;
        while (d < 15 && SolidPixel(block, x + dx * (d + 1), y + dy * (d + 1))) {
            ++d;
        }
        return d;
    };
    return EdgeDistances{walk(0, -1), walk(0, 1), walk(-1, 0), walk(1, 0)};
}

EdgeDistances CellEdges(int32_t x, int32_t y) {
    int32_t cx = x % cellPixels;
    int32_t cy = y % cellPixels;
    return EdgeDistances{cy, cellPixels - 1 - cy, cx, cellPixels - 1 - cx};
}

bool OnPieceRim(const BlockArt& block, int32_t x, int32_t y) {
    for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
            if (!SolidPixel(block, x + dx, y + dy)) {
                return true;
            }
        }
    }
    return false;
}

Colour Lighten(const Colour& c, float amount) {
    return Mix(c, Colour{1.0f, 1.0f, 1.0f, c.a}, std::clamp(amount, 0.0f, 1.0f));
}

Colour Darken(const Colour& c, float amount) {
    return Scaled(c, 1.0f - std::clamp(amount, 0.0f, 1.0f));
}

Colour Bevel(const Colour& c, const EdgeDistances& edges, int32_t width, float light, float shade) {
    int32_t lit = std::min(edges.up, edges.left);
    int32_t dark = std::min(edges.down, edges.right);
    if (lit >= width && dark >= width) {
        return c;
    }
    // The nearer side wins, and the top left wins ties. With width 3, distance 0 gets the full
    // amount and distance 2 a third.
    if (lit <= dark) {
        return Lighten(c, light * static_cast<float>(width - lit) / static_cast<float>(width));
    }
    return Darken(c, shade * static_cast<float>(width - dark) / static_cast<float>(width));
}
