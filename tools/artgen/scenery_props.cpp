/*
 * Draws buildings, trees, fences, ruins and craters onto an existing picture; standing props
 * measure their heights upwards by subtracting from a ground line. Solid parts are gathered in a
 * mask and then coloured in one go, while thin parts are drawn directly as lines. Later paint
 * covers earlier paint, so the order of steps decides what stands in front. Painters that take a
 * Random advance the caller's generator, so an added or reordered draw also changes whatever is
 * painted from it afterwards.
 */
#include "scenery_props.h"

#include <algorithm>
#include <vector>

#include "draw.h"
#include "scenery.h"
#include "steady_math.h"

namespace {

// Matching the picture's size lets shapes use picture coordinates and PaintMask work at (0, 0).
Mask CanvasMask(const Image& image) {
    return Mask(image.width, image.height);
}

// A branch that forks twice more, thinning at each fork.
void Branch(Image& image, float x, float y, float angle, float length, float width, int32_t depth,
            const Colour& c, Random& random) {
    float ex = x + SteadyCos(angle) * length;
    float ey = y + SteadySin(angle) * length;
    DrawLine(image, x, y, ex, ey, width, c);
    if (depth == 0) {
        return;
    }
    int32_t forks = random.Int(2, 3);
    for (int32_t i = 0; i < forks; ++i) {
        float turn = random.Range(-0.7f, 0.7f);
        Branch(image, ex, ey, angle + turn, length * random.Range(0.55f, 0.75f), width * 0.65f,
               depth - 1, c, random);
    }
}

}  // namespace

// Heights are shares of the total above baseY: the plinth ends at 8%, the hall's walls at 36%, the
// tower at 92% and its spike at 100%. These parts share one mask so that PaintLit lights their
// joint silhouette and not the seams between them.
void PaintTemple(Image& image, float x, float baseY, float width, float height, uint32_t seed) {
    const Colour stone = Rgb(170, 106, 76);
    const Colour lit = Rgb(220, 158, 112);
    const Colour shadow = Rgb(104, 60, 46);
    Mask body = CanvasMask(image);
    float half = width / 2.0f;
    FillBox(body, x - half * 1.1f, baseY - height * 0.08f, x + half * 1.1f, baseY);
    FillBox(body, x - half * 0.95f, baseY - height * 0.36f, x + half * 0.15f,
            baseY - height * 0.08f);
    // Hall roof: a low stepped pyramid.
    FillPolygon(body, {{x - half, baseY - height * 0.36f},
                       {x - half * 0.4f, baseY - height * 0.52f},
                       {x + half * 0.2f, baseY - height * 0.36f}});
    // The tower curves in towards its top.
    std::vector<Point> tower;
    float towerX = x + half * 0.45f;
    float towerHalf = half * 0.5f;
    float towerBase = baseY - height * 0.08f;
    float towerTop = baseY - height * 0.92f;
    // The left edge is walked upwards and the right edge downwards, so the outline closes without
    // crossing itself. w shrinks from towerHalf to about 0.83 of it halfway up and 0.2 at the top.
    for (int32_t i = 0; i <= 20; ++i) {
        float t = i / 20.0f;
        float w = towerHalf * (1.0f - SteadyPow(t, 2.2f) * 0.8f);
        tower.push_back({towerX - w, towerBase + (towerTop - towerBase) * t});
    }
    for (int32_t i = 20; i >= 0; --i) {
        float t = i / 20.0f;
        float w = towerHalf * (1.0f - SteadyPow(t, 2.2f) * 0.8f);
        tower.push_back({towerX + w, towerBase + (towerTop - towerBase) * t});
    }
    FillPolygon(body, tower);
    FillEllipse(body, towerX, towerTop - 3.0f, towerHalf * 0.3f, 5.0f);
    FillBox(body, towerX - 1.0f, baseY - height, towerX + 1.0f, towerTop);
    PaintLit(image, body, stone, lit, 4.0f, seed);
    // The tower's tiers and the hall's dark doorways and pillars.
    for (int32_t tier = 1; tier < 9; ++tier) {
        float t = tier / 9.0f;
        // Must match the curve of the outline above, or the tier lines would stop short of the
        // tower's edge or stick out past it.
        float w = towerHalf * (1.0f - SteadyPow(t, 2.2f) * 0.8f);
        float y = towerBase + (towerTop - towerBase) * t;
        DrawLine(image, towerX - w + 1.0f, y, towerX + w - 1.0f, y, 1.5f, shadow);
    }
    float hallTop = baseY - height * 0.32f;
    for (int32_t i = 0; i < 3; ++i) {
        // Doors start every 0.3 of half and are 0.16 wide, which leaves 0.14 of wall between them
        // as pillars.
        float doorX = x - half * 0.75f + i * half * 0.3f;
        Mask door = CanvasMask(image);
        FillBox(door, doorX, hallTop + height * 0.06f, doorX + half * 0.16f,
                baseY - height * 0.08f);
        FillEllipse(door, doorX + half * 0.08f, hallTop + height * 0.06f, half * 0.08f,
                    half * 0.08f);
        PaintMask(image, door, 0, 0, Rgb(88, 48, 38));
    }
    Mask tDoor = CanvasMask(image);
    FillBox(tDoor, towerX - towerHalf * 0.25f, baseY - height * 0.26f, towerX + towerHalf * 0.25f,
            baseY - height * 0.08f);
    PaintMask(image, tDoor, 0, 0, Rgb(80, 42, 34));
}

void PaintShrine(Image& image, float x, float baseY, float width, uint32_t seed) {
    Mask body = CanvasMask(image);
    float half = width / 2.0f;
    FillBox(body, x - half, baseY - width * 0.55f, x + half, baseY);
    // Centred on the top of the walls, so only the upper half stands clear as a dome; at width 100
    // it rises from 55 to 92.5 above the ground.
    FillEllipse(body, x, baseY - width * 0.55f, half * 0.8f, half * 0.75f);
    FillBox(body, x - 1.0f, baseY - width * 1.45f, x + 1.0f, baseY - width * 1.0f);
    PaintLit(image, body, Rgb(206, 172, 140), Rgb(240, 218, 186), 4.0f, seed);
    Mask door = CanvasMask(image);
    FillBox(door, x - half * 0.25f, baseY - width * 0.35f, x + half * 0.25f, baseY);
    FillEllipse(door, x, baseY - width * 0.35f, half * 0.25f, half * 0.25f);
    PaintMask(image, door, 0, 0, Rgb(110, 70, 56));
}

void PaintPalm(Image& image, float x, float baseY, float height, float bend, Random& random) {
    const Colour trunk = Rgb(118, 84, 56);
    float px = x;
    float py = baseY;
    for (int32_t i = 1; i <= 12; ++i) {
        float t = i / 12.0f;
        // Squaring t keeps the foot upright and puts most of the lean near the top: halfway up,
        // the trunk has moved by a quarter of bend.
        float nx = x + bend * t * t;
        float ny = baseY - height * t;
        DrawLine(image, px, py, nx, ny, 6.0f - 3.0f * t, i % 2 == 0 ? trunk : Scaled(trunk, 0.85f));
        px = nx;
        py = ny;
    }
    for (int32_t f = 0; f < 8; ++f) {
        // Fronds start at the trunk's top, where the loop above left px and py. Their angles fan
        // from the left over the top to the right in seven even steps, each varied by up to 0.15.
        float angle = -3.1416f + f * 3.1416f / 7.0f + random.Range(-0.15f, 0.15f);
        float length = height * random.Range(0.3f, 0.42f);
        float fx = px;
        float fy = py;
        for (int32_t s = 1; s <= 5; ++s) {
            // The sign turns each frond downwards on its own side. Droop is taken from the
            // starting angle, so it reaches 0.6 at s = 5 and doesn't add up from step to step.
            float droop = s * 0.12f * (SteadyCos(angle) > 0 ? 1.0f : -1.0f);
            float a = angle + droop;
            float nx = fx + SteadyCos(a) * length / 5.0f;
            float ny = fy + SteadySin(a) * length / 5.0f + s * 0.8f;
            DrawLine(image, fx, fy, nx, ny, 4.0f - s * 0.5f,
                     f % 2 == 0 ? Rgb(72, 112, 54) : Rgb(92, 132, 60));
            fx = nx;
            fy = ny;
        }
    }
}

void PaintBarn(Image& image, float x, float baseY, float width, uint32_t seed) {
    float half = width / 2.0f;
    float wallTop = baseY - width * 0.5f;
    Mask wall = CanvasMask(image);
    FillBox(wall, x - half, wallTop, x + half, baseY);
    PaintLit(image, wall, Rgb(168, 54, 42), Rgb(204, 86, 62), 4.0f, seed);
    Mask roof = CanvasMask(image);
    // The roof has two slopes a side and overhangs the walls by 6 pixels. It is painted after the
    // wall and dips 2 pixels below wallTop, so no gap shows at the joint.
    FillPolygon(roof, {{x - half - 6.0f, wallTop + 2.0f},
                       {x - half * 0.65f, wallTop - width * 0.22f},
                       {x, wallTop - width * 0.34f},
                       {x + half * 0.65f, wallTop - width * 0.22f},
                       {x + half + 6.0f, wallTop + 2.0f}});
    PaintLit(image, roof, Rgb(88, 62, 54), Rgb(130, 96, 80), 3.0f, seed + 1);
    const Colour trim = Rgb(236, 228, 210);
    float doorHalf = width * 0.18f;
    float doorTop = baseY - width * 0.34f;
    Mask door = CanvasMask(image);
    FillBox(door, x - doorHalf, doorTop, x + doorHalf, baseY);
    PaintMask(image, door, 0, 0, Rgb(124, 40, 32));
    DrawLine(image, x - doorHalf, doorTop, x + doorHalf, doorTop, 2.0f, trim);
    DrawLine(image, x - doorHalf, doorTop, x - doorHalf, baseY, 2.0f, trim);
    DrawLine(image, x + doorHalf, doorTop, x + doorHalf, baseY, 2.0f, trim);
    DrawLine(image, x - doorHalf, doorTop, x + doorHalf, baseY, 2.0f, trim);
    DrawLine(image, x + doorHalf, doorTop, x - doorHalf, baseY, 2.0f, trim);
    Mask loft = CanvasMask(image);
    FillBox(loft, x - 7.0f, wallTop - width * 0.16f, x + 7.0f, wallTop - width * 0.04f);
    PaintMask(image, loft, 0, 0, Rgb(60, 36, 30));
    DrawLine(image, x - half, wallTop, x + half, wallTop, 2.0f, trim);
}

void PaintFarmhouse(Image& image, float x, float baseY, float width, uint32_t seed) {
    float half = width / 2.0f;
    float wallTop = baseY - width * 0.55f;
    // The chimney goes first because its foot reaches down to wallTop, and the roof painted later
    // has to hide it.
    Mask chimney = CanvasMask(image);
    FillBox(chimney, x + half * 0.45f, wallTop - width * 0.42f, x + half * 0.65f, wallTop);
    PaintLit(image, chimney, Rgb(140, 80, 64), Rgb(176, 110, 88), 2.0f, seed + 2);
    Mask wall = CanvasMask(image);
    FillBox(wall, x - half, wallTop, x + half, baseY);
    PaintLit(image, wall, Rgb(214, 204, 180), Rgb(240, 234, 214), 4.0f, seed);
    Mask roof = CanvasMask(image);
    FillPolygon(roof, {{x - half - 6.0f, wallTop + 1.0f},
                       {x, wallTop - width * 0.38f},
                       {x + half + 6.0f, wallTop + 1.0f}});
    PaintLit(image, roof, Rgb(126, 66, 50), Rgb(168, 96, 72), 3.0f, seed + 1);
    for (int32_t i = -1; i <= 1; i += 2) {
        // Windows are 14 pixels wide and the door 12 at any house width, so they stay apart only
        // above a width of 52: at 60 a window begins 8 pixels from the centre and the door ends at
        // 6.
        float wx = x + i * half * 0.5f;
        Mask window = CanvasMask(image);
        FillBox(window, wx - 7.0f, wallTop + width * 0.14f, wx + 7.0f, wallTop + width * 0.3f);
        PaintMask(image, window, 0, 0, Rgb(84, 108, 132));
        DrawLine(image, wx, wallTop + width * 0.14f, wx, wallTop + width * 0.3f, 1.5f,
                 Rgb(240, 236, 224));
    }
    Mask door = CanvasMask(image);
    FillBox(door, x - 6.0f, baseY - width * 0.3f, x + 6.0f, baseY);
    PaintMask(image, door, 0, 0, Rgb(96, 64, 44));
}

void PaintTree(Image& image, float x, float baseY, float radius, Random& random) {
    Mask trunk = CanvasMask(image);
    FillBox(trunk, x - radius * 0.12f, baseY - radius * 1.6f, x + radius * 0.12f, baseY);
    PaintLit(image, trunk, Rgb(96, 70, 50), Rgb(130, 100, 72), 2.0f, random.Int(0, 9999));
    Mask crown = CanvasMask(image);
    float cy = baseY - radius * 1.9f;
    for (int32_t i = 0; i < 9; ++i) {
        // Separate statements fix the order of the draws. C++ leaves the order open among the
        // arguments of one call, so merging them could give different trees with different
        // compilers.
        float a = random.Range(0.0f, 6.2832f);
        float d = random.Range(0.0f, radius * 0.55f);
        float r = radius * random.Range(0.45f, 0.65f);
        FillEllipse(crown, x + SteadyCos(a) * d, cy + SteadySin(a) * d * 0.8f, r, r * 0.9f);
    }
    PaintLit(image, crown, Rgb(60, 108, 50), Rgb(112, 164, 76), radius * 0.35f, random.Int(0, 9999),
             0.2f);
}

void PaintFence(Image& image, float fromX, float toX, float baseY) {
    const Colour wood = Rgb(196, 168, 126);
    const Colour dark = Rgb(140, 114, 82);
    DrawLine(image, fromX, baseY - 16.0f, toX, baseY - 16.0f, 3.0f, dark);
    DrawLine(image, fromX, baseY - 7.0f, toX, baseY - 7.0f, 3.0f, dark);
    DrawLine(image, fromX, baseY - 17.0f, toX, baseY - 17.0f, 1.5f, wood);
    DrawLine(image, fromX, baseY - 8.0f, toX, baseY - 8.0f, 1.5f, wood);
    // Posts stand every 30 pixels from fromX, so the rails may run past the last one: from 0 to
    // 100 the posts are at 0, 30, 60 and 90.
    for (float px = fromX; px <= toX; px += 30.0f) {
        DrawLine(image, px, baseY - 22.0f, px, baseY, 4.0f, dark);
        DrawLine(image, px - 0.8f, baseY - 22.0f, px - 0.8f, baseY, 2.0f, wood);
    }
}

void PaintRuinedWall(Image& image, float fromX, float toX, float baseY, float height,
                     Random& random) {
    Mask wall = CanvasMask(image);
    std::vector<Point> outline{{fromX, baseY}};
    float top = height * 0.6f;
    for (float x = fromX; x <= toX; x += 8.0f) {
        // The height wanders by up to 14 pixels a step, between a quarter of height and all of it.
        // Two points at the same height then make a flat step 8 pixels wide with a sheer jump to
        // the next.
        top = std::clamp(top + random.Range(-14.0f, 14.0f), height * 0.25f, height);
        outline.push_back({x, baseY - top});
        outline.push_back({x + 8.0f, baseY - top});
    }
    outline.push_back({toX + 8.0f, baseY});
    FillPolygon(wall, outline);
    PaintLit(image, wall, Rgb(96, 90, 86), Rgb(134, 124, 114), 3.0f, random.Int(0, 9999));
    for (float x = fromX + 20.0f; x + 24.0f < toX; x += 52.0f) {
        Mask hole = CanvasMask(image);
        float holeTop = baseY - height * 0.55f;
        FillBox(hole, x, holeTop, x + 18.0f, holeTop + 30.0f);
        FillEllipse(hole, x + 9.0f, holeTop, 9.0f, 9.0f);
        // Keeps each hole inside the wall where the broken top is low, so no dark patch lands on
        // the background. Both masks have the picture's size, so their indices match.
        for (size_t i = 0; i < hole.values.size(); ++i) {
            hole.values[i] = std::min(hole.values[i], wall.values[i]);
        }
        PaintMask(image, hole, 0, 0, Rgb(48, 42, 40));
    }
}

void PaintBrokenTower(Image& image, float x, float baseY, float width, float height,
                      Random& random) {
    float half = width / 2.0f;
    std::vector<Point> outline{{x - half, baseY}, {x - half, baseY - height * 0.82f}};
    for (int32_t i = 0; i <= 6; ++i) {
        float px = x - half + width * i / 6.0f;
        // Points 2 and 3 drop by 20% to 35% of height to make the breach, the others by at most
        // 12%; point 0 is lowered by a further 18%.
        float drop = (i == 2 || i == 3) ? random.Range(0.2f, 0.35f) : random.Range(0.0f, 0.12f);
        outline.push_back({px, baseY - height * (1.0f - drop) + (i == 0 ? height * 0.18f : 0.0f)});
    }
    outline.push_back({x + half, baseY});
    Mask tower = CanvasMask(image);
    FillPolygon(tower, outline);
    PaintLit(image, tower, Rgb(90, 84, 82), Rgb(128, 118, 110), 4.0f, random.Int(0, 9999));
    for (int32_t level = 0; level < 3; ++level) {
        float wy = baseY - height * (0.25f + level * 0.22f);
        Mask window = CanvasMask(image);
        FillBox(window, x - 5.0f, wy - 12.0f, x + 5.0f, wy + 8.0f);
        FillEllipse(window, x, wy - 12.0f, 5.0f, 5.0f);
        PaintMask(image, window, 0, 0, Rgb(40, 34, 32));
    }
}

void PaintDeadTree(Image& image, float x, float baseY, float height, Random& random) {
    // The angle is a quarter turn, straight up, give or take 0.15. Depth 3 gives 15 to 40 limbs.
    // The height is a scale and not a limit: the longest chain of limbs adds up to about 1.37
    // times it.
    Branch(image, x, baseY, -1.5708f + random.Range(-0.15f, 0.15f), height * 0.5f, 6.0f, 3,
           Rgb(54, 46, 42), random);
}

void PaintCrater(Image& image, float x, float y, float radius) {
    Mask rim = CanvasMask(image);
    FillEllipse(rim, x, y, radius, radius * 0.22f);
    PaintMask(image, rim, 0, 0, Rgb(108, 94, 78));
    Mask pit = CanvasMask(image);
    // Moved down 1.5 pixels so that more rim shows at the back: radius 40 leaves 4.3 pixels above
    // the pit and 1.3 below.
    FillEllipse(pit, x, y + 1.5f, radius * 0.8f, radius * 0.15f);
    PaintMask(image, pit, 0, 0, Rgb(42, 36, 32));
}

void PaintWirePosts(Image& image, float fromX, float toX, float baseY) {
    const Colour post = Rgb(70, 60, 52);
    const Colour wire = Rgb(120, 110, 104, 200);
    for (float px = fromX; px <= toX; px += 40.0f) {
        DrawLine(image, px, baseY, px + 3.0f, baseY - 28.0f, 3.0f, post);
        // Wire is strung only towards a post that will be drawn, so none hangs from the last one.
        if (px + 40.0f <= toX) {
            for (float level : {10.0f, 20.0f}) {
                float prevX = px;
                float prevY = baseY - level;
                for (int32_t s = 1; s <= 8; ++s) {
                    float nx = px + s * 5.0f;
                    // The sine depends on s alone, so every span has the same kinks; eight steps
                    // of 5 pixels reach the next post.
                    float ny = baseY - level + SteadySin(s * 1.9f) * 2.5f;
                    DrawLine(image, prevX, prevY, nx, ny, 1.0f, wire);
                    prevX = nx;
                    prevY = ny;
                }
            }
        }
    }
}
