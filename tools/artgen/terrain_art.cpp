// The two terrain layers of each theme. The near layer (944 x 1296) has the ground at its bottom
// and transparent sky above the scenery; the far layer (480 x 648) is an opaque sky with distant
// land whose horizon sits low, behind the near layer's scenery.
#include "art_context.h"
#include "noise.h"
#include "scenery.h"
#include "scenery_props.h"
#include "steady_math.h"

namespace {

// The painters below place everything at absolute rows and columns of these sizes, such as the
// ground at 1276 of 1296 rows, so changing a size means moving those numbers too.
constexpr int32_t nearWidth = 944;
constexpr int32_t nearHeight = 1296;
constexpr int32_t farWidth = 480;
constexpr int32_t farHeight = 648;
// The field's floor falls on these rows of the near layer at every view.
constexpr float groundTop = 1276.0f;

// The strip the blocks stand on: a slightly uneven top edge over a mottled band.
void PaintGround(Image& image, const Colour& top, const Colour& bottom, uint32_t seed) {
    // Each column gets its own edge from the noise, and everything from that edge to the bottom of
    // the picture is painted, so this must come after the scenery whose feet it covers.
    for (int32_t x = 0; x < image.width; ++x) {
        float edge = groundTop + 3.0f * Fractal(x / 24.0f, 0.0f, seed, 2);
        for (int32_t y = static_cast<int32_t>(edge); y < image.height; ++y) {
            // The fade is measured from this column's own edge, so it spans the strip whatever the
            // edge's height: with the edge at 1276, row 1286 gives 10 / 20 = 0.5, an even mix.
            float t = (y - edge) / (image.height - edge);
            Colour c = Mix(top, bottom, t);
            c = Scaled(c, 0.9f + 0.2f * Fractal(x / 6.0f, y / 3.0f, seed + 5, 3));
            // The column's first row is lightened by 12 percent, which draws a thin bright rim
            // along the uneven edge.
            if (y == static_cast<int32_t>(edge)) {
                c = Scaled(c, 1.12f);
            }
            image.Blend(x, y, c);
        }
    }
}

// The seed fixes the outline and seed + 1 goes to the lighting, so a ridge takes up two
// neighbouring seeds.
void PaintRidge(Image& image, float baseY, float amplitude, float featureWidth, uint32_t seed,
                const Colour& base, const Colour& light) {
    Mask ridge = RidgeMask(image.width, image.height, baseY, amplitude, featureWidth, seed);
    PaintLit(image, ridge, base, light, 5.0f, seed + 1);
}

void PaintHazyRidge(Image& image, float baseY, float amplitude, float featureWidth, uint32_t seed,
                    const Colour& upper, const Colour& lower) {
    Mask ridge = RidgeMask(image.width, image.height, baseY, amplitude, featureWidth, seed);
    // The fade starts at baseY - amplitude and ends at the picture's bottom: a ridge at 600 with
    // amplitude 70 fades from row 530 to row 648.
    PaintGradientMask(image, ridge, baseY - amplitude, static_cast<float>(image.height), upper,
                      lower);
}

void PaintClouds(Image& image, Random& random, int32_t count, float top, float bottom,
                 float minSize, float maxSize, const Colour& base, const Colour& light) {
    for (int32_t i = 0; i < count; ++i) {
        // A fresh mask for each cloud lets each be lit on its own and laid over the ones before
        // it.
        Mask cloud(image.width, image.height);
        // Each cloud gets its own slot of the width, so they spread out instead of bunching. With
        // 5 clouds on 480 columns a slot is 96 wide, and i = 2 with a draw of 0.5 gives x = 240.
        float x = (i + random.Range(0.1f, 0.9f)) * image.width / count;
        // The draws are named one a statement: the order in which a call's arguments are worked
        // out is the compiler's choice, and another order would paint another sky.
        float size = random.Range(minSize, maxSize);
        float y = random.Range(top, bottom);
        AddCloud(cloud, x, y, size, random);
        PaintLit(image, cloud, base, light, 6.0f, random.Int(0, 9999), 0.05f);
    }
}

// Painted from back to front: sky, sun, streaks, then the higher ridge and the lower one that
// overlaps it.
Image IndiaFar() {
    Image far(farWidth, farHeight);
    FillVerticalGradient(far, {{0.0f, Rgb(58, 62, 128)},
                               {300.0f, Rgb(148, 108, 150)},
                               {520.0f, Rgb(238, 160, 112)},
                               {600.0f, Rgb(252, 200, 146)}});
    AddGlow(far, 300.0f, 500.0f, 170.0f, Rgb(255, 214, 150, 150));
    FillCircle(far, 300.0f, 500.0f, 34.0f, Rgb(255, 238, 196));
    Random random(101);
    // Each streak is a flat ellipse painted separately at alpha 70, so crossing streaks add up.
    // The four draws keep their order, since swapping them would change the sky.
    for (int32_t i = 0; i < 5; ++i) {
        Mask streak(farWidth, farHeight);
        float radiusY = random.Range(3.0f, 6.0f);
        float radiusX = random.Range(50.0f, 110.0f);
        float y = random.Range(160.0f, 420.0f);
        float x = random.Range(0.0f, farWidth);
        FillEllipse(streak, x, y, radiusX, radiusY);
        PaintMask(far, streak, 0, 0, Rgb(255, 214, 176, 70));
    }
    PaintHazyRidge(far, 600.0f, 70.0f, 70.0f, 11, Rgb(170, 110, 118), Rgb(196, 138, 124));
    PaintHazyRidge(far, 630.0f, 36.0f, 50.0f, 12, Rgb(188, 128, 106), Rgb(204, 150, 110));
    return far;
}

// The back ridge comes first, then the buildings and palms, then a front ridge and the ground that
// cover their feet. The palms share one random stream, so adding or moving one changes those after
// it; the shrine and temples have seeds of their own.
Image IndiaNear() {
    Image near(nearWidth, nearHeight);
    PaintRidge(near, 1222.0f, 60.0f, 170.0f, 21, Rgb(204, 148, 96), Rgb(232, 188, 132));
    Random random(202);
    PaintShrine(near, 470.0f, 1236.0f, 44.0f, 23);
    PaintTemple(near, 170.0f, 1248.0f, 150.0f, 230.0f, 24);
    PaintTemple(near, 700.0f, 1250.0f, 100.0f, 160.0f, 25);
    PaintPalm(near, 370.0f, 1262.0f, 120.0f, 18.0f, random);
    PaintPalm(near, 560.0f, 1264.0f, 96.0f, -14.0f, random);
    PaintPalm(near, 890.0f, 1262.0f, 130.0f, -20.0f, random);
    PaintRidge(near, 1266.0f, 22.0f, 110.0f, 26, Rgb(220, 170, 108), Rgb(242, 206, 148));
    PaintGround(near, Rgb(214, 164, 104), Rgb(176, 124, 78), 27);
    return near;
}

Image ChickFar() {
    Image far(farWidth, farHeight);
    FillVerticalGradient(
        far,
        {{0.0f, Rgb(72, 130, 208)}, {360.0f, Rgb(132, 186, 234)}, {600.0f, Rgb(204, 230, 244)}});
    AddGlow(far, 390.0f, 120.0f, 110.0f, Rgb(255, 252, 220, 140));
    FillCircle(far, 390.0f, 120.0f, 20.0f, Rgb(255, 252, 230));
    Random random(303);
    // The clouds follow the sun, so they can pass in front of it, and precede the ridges, which
    // hide whatever hangs low.
    PaintClouds(far, random, 5, 160.0f, 470.0f, 26.0f, 48.0f, Rgb(222, 230, 240),
                Rgb(255, 255, 255));
    PaintHazyRidge(far, 596.0f, 70.0f, 150.0f, 31, Rgb(136, 176, 170), Rgb(150, 188, 170));
    PaintHazyRidge(far, 630.0f, 40.0f, 100.0f, 32, Rgb(112, 162, 110), Rgb(126, 172, 112));
    return far;
}

Image ChickNear() {
    Image near(nearWidth, nearHeight);
    PaintRidge(near, 1214.0f, 46.0f, 260.0f, 41, Rgb(118, 166, 84), Rgb(150, 196, 106));
    Random random(404);
    PaintTree(near, 40.0f, 1236.0f, 30.0f, random);
    PaintBarn(near, 180.0f, 1244.0f, 120.0f, 42);
    PaintTree(near, 350.0f, 1246.0f, 36.0f, random);
    PaintTree(near, 540.0f, 1240.0f, 26.0f, random);
    PaintFarmhouse(near, 710.0f, 1244.0f, 96.0f, 43);
    PaintTree(near, 880.0f, 1248.0f, 40.0f, random);
    // Crop rows on the field in front.
    Mask field = RidgeMask(nearWidth, nearHeight, 1258.0f, 10.0f, 200.0f, 44);
    PaintMask(near, field, 0, 0, [](int32_t x, int32_t y) {
        // The phase grows 1.3 a row, so a stripe repeats about every 4.8 rows, and 0.02 a column,
        // so stripes climb one row every 65 columns to the right. The 0.3 threshold makes the
        // lighter rows narrower than the darker ones, about 40 percent of the field.
        float row = SteadySin(y * 1.3f + x * 0.02f);
        return row > 0.3f ? Rgb(118, 160, 66) : Rgb(98, 140, 58);
    });
    PaintFence(near, 8.0f, 936.0f, 1272.0f);
    PaintGround(near, Rgb(102, 146, 60), Rgb(110, 86, 58), 45);
    return near;
}

Image WarFar() {
    Image far(farWidth, farHeight);
    FillVerticalGradient(far, {{0.0f, Rgb(36, 34, 40)},
                               {300.0f, Rgb(72, 58, 58)},
                               {540.0f, Rgb(140, 76, 50)},
                               {600.0f, Rgb(172, 94, 54)},
                               {648.0f, Rgb(124, 72, 50)}});
    Random random(505);
    // Each fire is a glow at row 600 with a smoke column above it. Both columns draw from the same
    // random stream, so they differ in shape.
    for (float source : {120.0f, 360.0f}) {
        AddGlow(far, source, 600.0f, 60.0f, Rgb(255, 130, 50, 160));
        float x = source;
        // Puffs rise from row 600 to row 208 in 29 steps of 14. The drift in x accumulates, always
        // to the right, while the jitter of up to 4 applies to one puff only. r grows from 10 to
        // about 57, widening the smoke as it climbs.
        for (float y = 600.0f; y > 200.0f; y -= 14.0f) {
            x += random.Range(1.0f, 6.0f);
            float r = 10.0f + (600.0f - y) * 0.12f;
            AddGlow(far, x + random.Range(-4.0f, 4.0f), y, r * 2.0f, Rgb(34, 30, 32, 120));
        }
    }
    // The ridges go on last, so the land hides the foot of the fires.
    PaintHazyRidge(far, 612.0f, 56.0f, 80.0f, 51, Rgb(60, 48, 46), Rgb(70, 56, 50));
    PaintHazyRidge(far, 636.0f, 22.0f, 40.0f, 52, Rgb(52, 42, 40), Rgb(58, 46, 42));
    return far;
}

Image WarNear() {
    Image near(nearWidth, nearHeight);
    PaintRidge(near, 1222.0f, 50.0f, 140.0f, 61, Rgb(80, 70, 64), Rgb(110, 96, 84));
    // Walls, trees and tower take their shapes from this one stream in the order of the calls, so
    // inserting or reordering one reshapes all that follow.
    Random random(606);
    PaintRuinedWall(near, 40.0f, 300.0f, 1252.0f, 130.0f, random);
    PaintDeadTree(near, 420.0f, 1258.0f, 150.0f, random);
    PaintBrokenTower(near, 650.0f, 1254.0f, 84.0f, 230.0f, random);
    PaintRuinedWall(near, 720.0f, 820.0f, 1256.0f, 70.0f, random);
    PaintDeadTree(near, 890.0f, 1260.0f, 120.0f, random);
    PaintRidge(near, 1266.0f, 18.0f, 90.0f, 62, Rgb(76, 64, 54), Rgb(100, 86, 72));
    // The posts and craters come after the front ridge because they stand on it; before it they
    // would be painted over.
    PaintWirePosts(near, 460.0f, 600.0f, 1270.0f);
    PaintCrater(near, 240.0f, 1268.0f, 56.0f);
    PaintCrater(near, 800.0f, 1270.0f, 40.0f);
    PaintGround(near, Rgb(70, 60, 50), Rgb(52, 44, 38), 63);
    return near;
}

}  // namespace

// Each layer is painted just before it is saved, and the first failed save stops the chain: later
// layers are not painted, while files already written stay. Every layer seeds its own randomness,
// so the order here does not affect the pictures.
bool PaintTerrain(const ArtContext& context) {
    return Save(context, "maasto_p1.png", IndiaNear(), PngChannels::Rgba) &&
           Save(context, "maasto_p2.png", IndiaFar(), PngChannels::Rgba) &&
           Save(context, "2maasto_p1.png", ChickNear(), PngChannels::Rgba) &&
           Save(context, "2maasto_p2.png", ChickFar(), PngChannels::Rgba) &&
           Save(context, "3maasto_p1.png", WarNear(), PngChannels::Rgba) &&
           Save(context, "3maasto_p2.png", WarFar(), PngChannels::Rgba);
}
