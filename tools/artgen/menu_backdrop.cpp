// The menus' backdrop: stacked stone blocks against a dusk sky. The middle, where the title and the
// menu items sit, and the top left, where the set-up menu writes, stay calm.
#include <algorithm>
#include <cmath>
#include <vector>

#include "art_context.h"
#include "noise.h"
#include "scenery.h"

namespace {

constexpr int32_t backdropWidth = 800;
constexpr int32_t backdropHeight = 600;
constexpr float horizonY = 470.0f;
constexpr float groundY = 520.0f;

std::vector<StoneBox> RightTower() {
    // Courses of the ruined tower from the ground up, narrowing and breaking off near the top.
    return {{600, 460, 700, 520}, {700, 470, 790, 520}, {610, 400, 680, 460}, {680, 410, 780, 470},
            {620, 340, 700, 400}, {700, 350, 770, 410}, {630, 280, 690, 340}, {690, 300, 760, 350},
            {640, 220, 720, 280}, {650, 160, 700, 220}, {700, 250, 740, 300}, {655, 110, 690, 160}};
}

std::vector<StoneBox> LeftPile() {
    return {{10, 460, 110, 520},  {110, 480, 200, 520}, {200, 496, 250, 520}, {30, 400, 100, 460},
            {100, 430, 170, 480}, {40, 350, 90, 400},   {90, 380, 130, 430},  {50, 300, 110, 350}};
}

}  // namespace

bool PaintMenuBackdrop(const ArtContext& context) {
    Image logo(backdropWidth, backdropHeight);
    FillVerticalGradient(logo, {{0.0f, Rgb(16, 18, 40)},
                                {240.0f, Rgb(44, 38, 76)},
                                {400.0f, Rgb(120, 66, 84)},
                                {horizonY, Rgb(226, 132, 82)}});
    Random random(909);
    for (int32_t i = 0; i < 90; ++i) {
        float x = random.Range(0.0f, backdropWidth);
        float y = random.Range(0.0f, 260.0f);
        float brightness = random.Range(0.25f, 0.8f) * (1.0f - y / 300.0f);
        logo.Blend(static_cast<int32_t>(x), static_cast<int32_t>(y), Rgb(255, 250, 230),
                   brightness);
    }
    AddGlow(logo, 400.0f, horizonY + 10.0f, 340.0f, Rgb(255, 160, 90, 120));
    Mask hills = RidgeMask(backdropWidth, backdropHeight, horizonY + 6.0f, 34.0f, 110.0f, 91);
    PaintGradientMask(logo, hills, horizonY - 30.0f, groundY, Rgb(84, 50, 74), Rgb(60, 40, 60));
    Mask land = RidgeMask(backdropWidth, backdropHeight, groundY, 12.0f, 160.0f, 92);
    PaintMask(logo, land, 0, 0, [](int32_t x, int32_t y) {
        float t = (y - groundY) / (backdropHeight - groundY);
        Colour c = Mix(Rgb(52, 36, 46), Rgb(20, 16, 24), std::clamp(t, 0.0f, 1.0f));
        return Scaled(c, 0.85f + 0.3f * Fractal(x / 8.0f, y / 4.0f, 93, 3));
    });
    uint32_t seed = 100;
    for (const StoneBox& box : LeftPile()) {
        PaintStone(logo, box, true, seed++);
    }
    for (const StoneBox& box : RightTower()) {
        PaintStone(logo, box, false, seed++);
    }
    // Fallen stones at the tower's foot.
    PaintStone(logo, {560, 500, 596, 524}, false, seed++);
    PaintStone(logo, {262, 504, 292, 524}, true, seed++);
    // Darken the corners so the eye rests in the middle.
    for (int32_t y = 0; y < backdropHeight; ++y) {
        for (int32_t x = 0; x < backdropWidth; ++x) {
            float dx = (x - 400.0f) / 400.0f;
            float dy = (y - 300.0f) / 300.0f;
            float v = std::clamp((dx * dx + dy * dy - 0.5f) * 0.5f, 0.0f, 0.45f);
            logo.Blend(x, y, Rgb(0, 0, 0), v);
        }
    }
    return Save(context, "logo.png", logo, PngChannels::Rgb);
}
