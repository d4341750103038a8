// The desktop icon in the title's style: the gold lettering's "V" standing on a pile of cut stones
// against the menus' dusk sky, on a rounded tile. It is painted once large and reduced to each size
// a desktop asks for, so the small sizes stay smooth.
#include <algorithm>
#include <cmath>
#include <string>

#include "art_context.h"
#include "draw.h"
#include "lettering.h"
#include "scenery.h"
#include "text_render.h"

namespace {

constexpr int32_t masterSize = 512;
constexpr float tileInset = 20.0f;
constexpr float cornerRadius = 84.0f;
constexpr float horizonY = 380.0f;

// A square with round corners, inset from the picture's edge.
Mask TileMask(float inset, float radius) {
    Mask tile(masterSize, masterSize);
    FillRoundedBox(tile, inset, inset, masterSize - inset, masterSize - inset, radius);
    return tile;
}

// The backdrop's sky and glow, squeezed into the tile, with the pile the letter stands on.
Image Scene() {
    Image scene(masterSize, masterSize);
    FillVerticalGradient(scene, {{0.0f, Rgb(16, 18, 40)},
                                 {170.0f, Rgb(44, 38, 76)},
                                 {300.0f, Rgb(120, 66, 84)},
                                 {horizonY, Rgb(226, 132, 82)}});
    AddGlow(scene, 256.0f, horizonY + 10.0f, 260.0f, Rgb(255, 160, 90, 140));
    FillRect(scene, 0, static_cast<int32_t>(horizonY), masterSize, masterSize, Rgb(36, 26, 36));
    // Stones stacked like the game's blocks: two courses, the upper one bearing the letter.
    const StoneBox stones[] = {{60, 410, 190, 470},  {190, 418, 330, 470}, {330, 404, 452, 470},
                               {120, 350, 250, 410}, {250, 356, 392, 418}, {196, 300, 316, 356}};
    uint32_t seed = 400;
    for (const StoneBox& box : stones) {
        bool litFromRight = (box.x0 + box.x1) / 2.0f < masterSize / 2.0f;
        PaintStone(scene, box, litFromRight, seed++);
    }
    return scene;
}

// The lettering of the title, sized for the big picture.
void PaintLetter(Image& icon, const ArtContext& context) {
    Mask letter = CropMask(RenderTextMask(context.serifBoldFont, 300, "V"), 0.02f, 0);
    LetteringStyle style = GoldLettering();
    style.outlineWidth = 7.0f;
    style.shadowOffset = 9.0f;
    int32_t x = (masterSize - letter.width) / 2;
    int32_t y = 300 - letter.height + 14;
    PaintLettering(icon, letter, x, y, style);
}

// Each output pixel averages the big picture's pixels it covers, weighted by the covered area and
// by alpha, so the transparent corners do not darken the tile's rim.
Image Reduced(const Image& big, int32_t size) {
    Image small(size, size);
    float scale = static_cast<float>(big.width) / size;
    for (int32_t oy = 0; oy < size; ++oy) {
        for (int32_t ox = 0; ox < size; ++ox) {
            float y0 = oy * scale;
            float x0 = ox * scale;
            float sumR = 0.0f, sumG = 0.0f, sumB = 0.0f, sumA = 0.0f;
            for (int32_t sy = static_cast<int32_t>(y0); sy < std::ceil(y0 + scale); ++sy) {
                float wy = std::min<float>(sy + 1, y0 + scale) - std::max<float>(sy, y0);
                for (int32_t sx = static_cast<int32_t>(x0); sx < std::ceil(x0 + scale); ++sx) {
                    float w = wy * (std::min<float>(sx + 1, x0 + scale) - std::max<float>(sx, x0));
                    const Colour& c =
                        big.At(std::min(sx, big.width - 1), std::min(sy, big.height - 1));
                    sumR += c.r * c.a * w;
                    sumG += c.g * c.a * w;
                    sumB += c.b * c.a * w;
                    sumA += c.a * w;
                }
            }
            if (sumA > 1e-6f) {
                small.At(ox, oy) = Colour{sumR / sumA, sumG / sumA, sumB / sumA,
                                          std::min(1.0f, sumA / (scale * scale))};
            }
        }
    }
    return small;
}

}  // namespace

bool PaintIcons(const ArtContext& context) {
    Image icon(masterSize, masterSize);
    // A dark edge, the sky inside it, and a thin gold rim like the title's rule.
    PaintMask(icon, TileMask(tileInset - 6.0f, cornerRadius + 6.0f), 0, 0, Rgb(34, 20, 10));
    Image scene = Scene();
    PaintMask(icon, TileMask(tileInset, cornerRadius), 0, 0,
              [&](int32_t x, int32_t y) { return scene.At(x, y); });
    Mask rim = TileMask(tileInset, cornerRadius);
    Mask inner = TileMask(tileInset + 5.0f, cornerRadius - 5.0f);
    for (size_t i = 0; i < rim.values.size(); ++i) {
        rim.values[i] = std::max(0.0f, rim.values[i] - inner.values[i]);
    }
    PaintMask(icon, rim, 0, 0, Rgb(232, 186, 96));
    PaintLetter(icon, context);
    bool ok = true;
    for (int32_t size : {48, 128, 256}) {
        ok = ok && Save(context, "icon_" + std::to_string(size) + ".png", Reduced(icon, size),
                        PngChannels::Rgba, PictureUse::Installed);
    }
    return ok;
}
