// The block pictures: one per piece of the block file, cell-aligned, black exactly where the grid
// is empty (the game keys black out), each painted to look like its material.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "art_context.h"
#include "block_file.h"
#include "block_shading.h"
#include "noise.h"
#include "steady_math.h"

namespace {

using MaterialPainter = std::function<Colour(const BlockArt&, int32_t, int32_t, uint32_t)>;

// Joints between cut cells: the cell bevel, but only along edges shared with another solid cell
// or the piece's outside.
Colour CellBevel(const Colour& c, int32_t x, int32_t y, int32_t width, float light, float shade) {
    // CellEdges is given the pixel position and not the piece, so the bevel is the same whether or
    // not the neighbouring cell is solid.
    return Bevel(c, CellEdges(x, y), width, light, shade);
}

Colour PaintStone(const BlockArt&, int32_t x, int32_t y, uint32_t seed) {
    // Integer division gives all pixels of a cell the same hash inputs, so each cut stone has a
    // single tint of its own.
    float tint = Hash2(x / cellPixels, y / cellPixels, seed);
    Colour base = Mix(Rgb(150, 144, 132), Rgb(166, 154, 136), tint);
    float texture = 0.78f + 0.4f * Fractal(x / 5.0f, y / 5.0f, seed, 3);
    // The offset seed keeps these dark specks from following the texture computed above.
    if (ValueNoise(x / 1.3f, y / 1.3f, seed + 7) > 0.86f) {
        texture *= 0.82f;
    }
    return CellBevel(Scaled(base, texture), x, y, 3, 0.35f, 0.45f);
}

Colour PaintGranite(const BlockArt& block, int32_t x, int32_t y, uint32_t seed) {
    // A single hash per pixel picks the grain, so the bands cannot overlap: below 0.1 dark, from
    // there to 0.18 pink, above 0.95 pale, and the base colour in between.
    float h = Hash2(x, y, seed);
    Colour c = Scaled(Rgb(150, 140, 142), 0.88f + 0.22f * Fractal(x / 3.0f, y / 3.0f, seed, 2));
    if (h < 0.1f) {
        c = Mix(c, Rgb(78, 70, 76), 0.7f);
    } else if (h < 0.18f) {
        c = Mix(c, Rgb(200, 146, 136), 0.7f);
    } else if (h > 0.95f) {
        c = Mix(c, Rgb(226, 222, 216), 0.7f);
    }
    // A polished gloss brightest along the top-left of the slab.
    float gloss =
        std::max(0.0f, 1.0f - (x + y) / (8.0f * (block.shape.width + block.shape.height)));
    // The gloss fades to zero along x + y = 8 * (width + height): for a piece of 4 x 1 cells that
    // is x + y = 40, and the clamp keeps pixels beyond it from being darkened.
    return Bevel(Lighten(c, 0.18f * gloss), PieceEdges(block, x, y), 3, 0.45f, 0.5f);
}

Colour PaintMarble(const BlockArt& block, int32_t x, int32_t y, uint32_t seed) {
    float warp = Fractal(x / 26.0f, y / 26.0f, seed, 4);
    // The noise bends what would otherwise be straight parallel bands.
    float wave = SteadySin(x * 0.09f + y * 0.05f + warp * 9.0f);
    // A vein runs where the sine crosses zero, and the power makes it thin: a wave of 0.1 still
    // gives 0.9^12, about 0.28, while 0.5 gives about 0.0002.
    float vein = SteadyPow(1.0f - std::fabs(wave), 12.0f);
    float fine =
        SteadyPow(1.0f - std::fabs(SteadySin(x * 0.21f - y * 0.13f + warp * 14.0f)), 30.0f);
    Colour c = Scaled(Rgb(230, 226, 218), 0.93f + 0.08f * Fractal(x / 9.0f, y / 9.0f, seed + 3, 2));
    // The two weights add up to 0.95, so even where both veins peak some of the base colour is
    // left.
    c = Mix(c, Rgb(128, 124, 134), 0.65f * vein + 0.3f * fine);
    return Bevel(c, PieceEdges(block, x, y), 3, 0.5f, 0.35f);
}

Colour PaintSandstone(const BlockArt&, int32_t x, int32_t y, uint32_t seed) {
    // The layers repeat about every 7 rows (2 pi / 0.9). The noise changes more slowly along x
    // than along y, which makes them undulate instead of breaking up.
    float strata = 0.5f + 0.5f * SteadySin(y * 0.9f + Fractal(x / 18.0f, y / 6.0f, seed, 3) * 6.0f);
    float pits = Fractal(x / 2.0f, y / 2.0f, seed + 11, 2);
    Colour c = Scaled(Rgb(212, 172, 112), 0.86f + 0.12f * strata + 0.1f * pits);
    return CellBevel(c, x, y, 2, 0.3f, 0.35f);
}

Colour PaintBrick(const BlockArt& block, int32_t x, int32_t y, uint32_t seed) {
    int32_t course = y / 8;
    // Odd courses are shifted by half a brick: the upright joint is at x = 15 in course 0 and at x
    // = 7 in course 1.
    int32_t shifted = x + (course % 2) * 8;
    int32_t inCourse = y % 8;
    Colour c;
    if (inCourse == 7 || shifted % 16 == 15) {
        c = Scaled(Rgb(186, 176, 160), 0.85f + 0.2f * Hash2(x, y, seed));
    } else {
        // Brick number and course are the hash inputs, so the tone is constant across a brick and
        // changes at the mortar.
        float tone = Hash2(shifted / 16, course, seed);
        c = Mix(Rgb(146, 58, 40), Rgb(184, 94, 60), tone);
        c = Scaled(c, 0.84f + 0.26f * Fractal(x / 3.0f, y / 3.0f, seed, 2));
        if (inCourse == 0) {
            c = Lighten(c, 0.15f);
        } else if (inCourse == 6) {
            c = Darken(c, 0.2f);
        }
    }
    return Bevel(c, PieceEdges(block, x, y), 2, 0.2f, 0.35f);
}

Colour PaintWood(const BlockArt& block, int32_t x, int32_t y, uint32_t seed) {
    // The planks follow the longer side; a square piece counts as lengthwise. From here on the
    // code works in along and across, so one set of rules serves both directions.
    bool lengthwise = block.shape.width >= block.shape.height;
    int32_t along = lengthwise ? x : y;
    int32_t across = lengthwise ? y : x;
    int32_t plank = across / 8;
    Colour c;
    if (across % 8 == 7) {
        c = Rgb(76, 48, 26);
    } else {
        // The offset per plank breaks the grain at the gaps, so neighbouring planks don't look cut
        // from one board.
        float g = Fractal(along / 40.0f + plank * 7.0f, across / 2.5f, seed, 3);
        float rings = 0.5f + 0.5f * SteadySin(g * 40.0f);
        Colour base = Mix(Rgb(150, 98, 52), Rgb(182, 126, 70), Hash2(plank, 0, seed));
        c = Scaled(base, 0.8f + 0.26f * rings);
    }
    // Nails at both ends of each run of planks.
    int32_t col = x / cellPixels;
    // Nails depend on the neighbouring cells along the plank. At the piece's border this asks
    // IsSolid about cells outside the grid, such as column -1, so it has to accept those.
    int32_t row = y / cellPixels;
    int32_t alongCell = lengthwise ? col : row;
    int32_t stepCol = lengthwise ? 1 : 0;
    int32_t stepRow = lengthwise ? 0 : 1;
    int32_t inCell = along % cellPixels;
    bool runStart = !block.shape.IsSolid(col - stepCol, row - stepRow);
    bool runEnd = !block.shape.IsSolid(col + stepCol, row + stepRow);
    // Far enough away that the distance test below fails when this cell ends no run.
    float nailAlong = -100.0f;
    if (runStart) {
        nailAlong = alongCell * cellPixels + 3.5f;
    }
    // A run of a single cell is both start and end: its first 8 pixels keep the nail at 3.5 and
    // the rest take the one at 12.5.
    if (runEnd && inCell >= 8) {
        nailAlong = alongCell * cellPixels + 12.5f;
    }
    float nailAcross = plank * 8 + 3.5f;
    float dx = along + 0.5f - nailAlong;
    float dy = across + 0.5f - nailAcross;
    if (dx * dx + dy * dy < 2.6f) {
        // The sum treats along and across alike, so the highlight stays at the top left in both
        // plank directions.
        c = (dx + dy < -0.5f) ? Rgb(176, 174, 168) : Rgb(70, 68, 66);
    }
    return Bevel(c, PieceEdges(block, x, y), 2, 0.25f, 0.4f);
}

Colour PaintIce(const BlockArt& block, int32_t x, int32_t y, uint32_t seed) {
    EdgeDistances cell = CellEdges(x, y);
    float depth = std::min({cell.up, cell.down, cell.left, cell.right}) / 7.0f;
    Colour c = Mix(Rgb(206, 238, 252), Rgb(138, 196, 230), (y % cellPixels) / 15.0f);
    c = Darken(c, 0.12f * depth);
    // The streaks follow x + y over the whole piece, not per cell, so they run on across the
    // joints; the seed shifts them from piece to piece.
    int32_t streak = (x + y + static_cast<int32_t>(seed % 7)) % 23;
    if (streak <= 1) {
        c = Lighten(c, 0.45f);
    } else if (streak == 5) {
        c = Lighten(c, 0.2f);
    }
    if (ValueNoise(x / 4.0f, y / 4.0f, seed) > 0.8f) {
        c = Lighten(c, 0.15f);
    }
    c = Bevel(c, cell, 3, 0.6f, 0.2f);
    return Bevel(c, PieceEdges(block, x, y), 2, 0.3f, 0.35f);
}

Colour PaintGlass(const BlockArt&, int32_t x, int32_t y, uint32_t) {
    EdgeDistances cell = CellEdges(x, y);
    int32_t frame = std::min({cell.up, cell.down, cell.left, cell.right});
    // The frame returns early, which keeps the reflections below inside the pane.
    if (frame < 2) {
        return Bevel(Rgb(70, 80, 82), cell, 2, 0.3f, 0.45f);
    }
    int32_t cx = x % cellPixels;
    int32_t cy = y % cellPixels;
    Colour c = Mix(Rgb(176, 220, 210), Rgb(118, 174, 172), cy / 15.0f);
    int32_t diagonal = cx - cy;
    if (diagonal >= 4 && diagonal <= 5) {
        c = Lighten(c, 0.55f);
    } else if (diagonal == 8) {
        c = Lighten(c, 0.3f);
    }
    return c;
}

Colour PaintIron(const BlockArt& block, int32_t x, int32_t y, uint32_t seed) {
    float brushed = Fractal(x / 40.0f, y * 0.7f, seed, 2);
    Colour c = Scaled(Rgb(112, 120, 132), 0.84f + 0.26f * brushed + 0.06f * Hash2(x, y, seed));
    int32_t cx = x % cellPixels;
    int32_t cy = y % cellPixels;
    // Plate seams between cells.
    if ((cx == 0 && block.shape.IsSolid(x / cellPixels - 1, y / cellPixels)) ||
        (cy == 0 && block.shape.IsSolid(x / cellPixels, y / cellPixels - 1))) {
        // The test looks left and up only, so a joint between two plates gets one dark line, not
        // one from each side.
        c = Darken(c, 0.3f);
    }
    // The bevel comes before the rivets, which would otherwise be shaded by it near the piece's
    // edge.
    c = Bevel(c, PieceEdges(block, x, y), 3, 0.45f, 0.55f);
    // Four rivets per cell, lit from the top left.
    for (float rx : {4.0f, 12.0f}) {
        for (float ry : {4.0f, 12.0f}) {
            float dx = cx + 0.5f - rx;
            float dy = cy + 0.5f - ry;
            if (dx * dx + dy * dy < 3.2f) {
                // Positive towards the top left: at dx = -1.5, dy = -0.5 it is 0.8, which lightens
                // by 0.4; the opposite pixel is darkened by the same amount.
                float lit = -(dx + dy) / 2.5f;
                c = lit > 0.0f ? Lighten(Rgb(128, 136, 148), 0.5f * lit)
                               : Darken(Rgb(128, 136, 148), -0.5f * lit);
            } else if ((dx - 1.0f) * (dx - 1.0f) + (dy - 1.0f) * (dy - 1.0f) < 3.2f) {
                c = Darken(c, 0.3f);  // the rivet's shadow
            }
        }
    }
    return c;
}

// The keys are the material names PaintBlockSet hands to the block file reader, so a new material
// needs just its painter and an entry here.
const std::map<std::string, MaterialPainter>& Painters() {
    static const std::map<std::string, MaterialPainter> painters = {
        {"stone", PaintStone},   {"granite", PaintGranite},
        {"marble", PaintMarble}, {"sandstone", PaintSandstone},
        {"brick", PaintBrick},   {"wood", PaintWood},
        {"ice", PaintIce},       {"glass", PaintGlass},
        {"iron", PaintIron}};
    return painters;
}

// A 32-bit FNV-1a hash, which unlike std::hash is the same with every standard library, so a
// picture's name fixes its noise. The cast keeps characters above 127 from being sign-extended
// where char is signed.
uint32_t NameSeed(const std::string& name) {
    uint32_t h = 2166136261u;
    for (char ch : name) {
        h = (h ^ static_cast<uint8_t>(ch)) * 16777619u;
    }
    return h;
}

// Solid pixels never come out pure black, which the game would key out.
Colour KeepVisible(Colour c) {
    const float least = 8.0f / 255.0f;
    return Colour{std::max(c.r, least), std::max(c.g, least), std::max(c.b, least), 1.0f};
}

// The picture starts out black and empty cells are skipped, so painters are called for solid
// pixels alone.
Image PaintBlock(const BlockArt& block, const MaterialPainter& painter) {
    Image picture(block.shape.width * cellPixels, block.shape.height * cellPixels, Rgb(0, 0, 0));
    uint32_t seed = NameSeed(block.shape.imageName);
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) {
            if (!SolidPixel(block, x, y)) {
                continue;
            }
            Colour c = painter(block, x, y, seed);
            if (OnPieceRim(block, x, y)) {
                c = Darken(c, 0.55f);
            }
            // This has to come last, since darkening the rim can push a colour below the visible
            // minimum.
            picture.At(x, y) = KeepVisible(c);
        }
    }
    return picture;
}

}  // namespace

// Stops at the first picture that cannot be saved; those already written stay.
bool PaintBlockSet(const ArtContext& context) {
    std::vector<std::string> materials;
    for (const auto& entry : Painters()) {
        materials.push_back(entry.first);
    }
    std::vector<BlockArt> blocks;
    if (!ReadBlockFile(context.blockFile, materials, blocks)) {
        return false;
    }
    for (const BlockArt& block : blocks) {
        // The lookup throws for a material without a painter, so it relies on the reader keeping
        // to the names it was given.
        Image picture = PaintBlock(block, Painters().at(block.material));
        if (!Save(context, block.shape.imageName, picture, PngChannels::Rgb)) {
            return false;
        }
    }
    return true;
}
