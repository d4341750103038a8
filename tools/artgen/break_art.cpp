// The five crack overlays stamped on a damaged block's cells, and the 30 frames of dust and debris
// shown where a block breaks.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "art_context.h"
#include "draw.h"
#include "random.h"
#include "steady_math.h"

namespace {

// A crack as a chain of points joined by straight segments. The first point is where it starts;
// MakeCracks then adds six more, each 2 pixels on. The angle is the starting direction in radians,
// not the wandering heading, and branches turn off from it.
struct Crack {
    std::vector<Point> points;
    float angle;         // the direction it runs in
    int32_t firstStage;  // the overlay (1..5) in which the crack appears
};

// The first fracture runs through the middle both ways; later cracks branch off earlier ones at an
// angle, so the damage spreads over the cell from the first fracture.
std::vector<Crack> MakeCracks() {
    // The fixed seed gives the same cracks on each run, which the five overlays need if one is to
    // continue the other.
    Random random(0xC7AC4);
    // One entry per crack, in rising order. A parent is picked from the cracks made before it, so
    // a branch cannot show up in an earlier overlay than its parent.
    const int32_t stages[] = {1, 1, 2, 2, 3, 3, 4, 4, 4, 5, 5, 5};
    std::vector<Crack> cracks;
    for (int32_t stage : stages) {
        // These values are drawn even for cracks that overwrite them below. Skipping the draws
        // would shift the random sequence and change the cracks that follow.
        Point start{8.0f + random.Range(-1.0f, 1.0f), 8.0f + random.Range(-1.0f, 1.0f)};
        float angle = random.Range(0.0f, 6.2832f);
        if (cracks.size() == 1) {
            // The second crack leaves the same point half a turn away, so the two read as one
            // fracture through the centre.
            start = cracks[0].points[0];
            angle = cracks[0].angle + 3.1416f;
        } else if (cracks.size() > 1) {
            const Crack& parent = cracks[random.Int(0, static_cast<int32_t>(cracks.size()) - 1)];
            // Branches start in the parent's first half but not at its origin: with 7 points, the
            // index is picked from 1 to 3.
            start = parent.points[random.Int(1, static_cast<int32_t>(parent.points.size()) / 2)];
            float turn = random.Range(0.6f, 1.3f);
            angle = parent.angle + (random.Unit() < 0.5f ? turn : -turn);
        }
        Crack crack{{start}, angle, stage};
        Point p = start;
        float heading = angle;
        for (int32_t step = 0; step < 6; ++step) {
            // The bends add up, so the crack wanders instead of jittering around a straight line.
            heading += random.Range(-0.5f, 0.5f);
            p.x += SteadyCos(heading) * 2.0f;
            p.y += SteadySin(heading) * 2.0f;
            crack.points.push_back(p);
        }
        cracks.push_back(crack);
    }
    return cracks;
}

Image PaintOverlay(const std::vector<Crack>& cracks, int32_t stage) {
    Image overlay(16, 16);
    const Colour lip = Rgb(236, 226, 206, 110);
    const Colour gap = Rgb(34, 26, 20, 235);
    // The light lips of all the cracks go down before the dark gaps. In a single pass, a later
    // crack's lip would be painted over an earlier crack's gap where they cross.
    for (int32_t pass = 0; pass < 2; ++pass) {
        for (const Crack& crack : cracks) {
            if (crack.firstStage > stage) {
                continue;
            }
            // A crack grows longer over the stages after it appears, and the oldest ones widen.
            float shown = std::min(1.0f, 0.45f + 0.3f * (stage - crack.firstStage));
            // With 6 segments, a crack shows 2 in its first stage (0.45 * 6 = 2.7), 4 in the next
            // and all 6 from the third on. The cap on shown keeps i + 1 within the points.
            int32_t last = std::max(1, static_cast<int32_t>(shown * (crack.points.size() - 1)));
            float width = 0.9f + 0.25f * (stage - crack.firstStage);
            for (int32_t i = 0; i < last; ++i) {
                const Point& a = crack.points[i];
                const Point& b = crack.points[i + 1];
                if (pass == 0) {
                    DrawLine(overlay, a.x + 1.0f, a.y + 1.0f, b.x + 1.0f, b.y + 1.0f, width, lip);
                } else {
                    DrawLine(overlay, a.x, a.y, b.x, b.y, width, gap);
                }
            }
        }
    }
    if (stage == 5) {
        // A chipped-off corner on the worst damage.
        Mask chip(16, 16);
        FillPolygon(chip, {{10.0f, 16.0f}, {16.0f, 9.0f}, {16.0f, 16.0f}});
        PaintMask(overlay, chip, 0, 0, Rgb(24, 18, 14, 200));
    }
    return overlay;
}

// The speed is the distance in pixels covered by the end of the burst, since it is multiplied by
// an ease that runs from 0 to 1. The size is a base radius for dust and a side length for debris.
struct Particle {
    float angle;
    float speed;
    float size;
    Colour colour;
};

std::vector<Particle> MakeParticles(Random& random, int32_t count, float minSpeed, float maxSpeed,
                                    float minSize, float maxSize, const Colour& dark,
                                    const Colour& light) {
    std::vector<Particle> particles;
    for (int32_t i = 0; i < count; ++i) {
        // Braces evaluate their items from left to right, so the random draws keep a fixed order:
        // angle, speed, size, colour.
        particles.push_back(Particle{random.Range(0.0f, 6.2832f), random.Range(minSpeed, maxSpeed),
                                     random.Range(minSize, maxSize),
                                     Mix(dark, light, random.Unit())});
    }
    return particles;
}

// Frame t in 0..1: dust clouds swell and drift outwards while they fade; chips of stone fly out and
// fall.
Image PaintBurst(const std::vector<Particle>& dust, const std::vector<Particle>& debris, float t) {
    Image frame(64, 64);
    const float centre = 32.0f;
    // Motion starts fast and slows down: at t = 0.5 the particles have already gone 0.75 of their
    // way.
    float ease = 1.0f - (1.0f - t) * (1.0f - t);
    // Dust starts partly visible and reaches full strength at t = 0.07, so the burst does not pop
    // in.
    float fadeIn = std::min(1.0f, t * 10.0f + 0.3f);
    for (const Particle& p : dust) {
        float x = centre + SteadyCos(p.angle) * p.speed * ease;
        float y = centre + SteadySin(p.angle) * p.speed * ease - 5.0f * t;
        float radius = p.size * (0.7f + 1.2f * ease);
        float alpha = 0.85f * fadeIn * SteadyPow(1.0f - t, 1.1f);
        for (int32_t py = 0; py < 64; ++py) {
            for (int32_t px = 0; px < 64; ++px) {
                float d = SteadyHypot(px + 0.5f - x, py + 0.5f - y) / radius;
                if (d < 1.0f) {
                    Colour c = p.colour;
                    // Opacity falls from the middle to zero at the radius, which gives each cloud
                    // a soft edge.
                    c.a = alpha * (1.0f - d * d);
                    frame.Blend(px, py, c);
                }
            }
        }
    }
    // A short flash over the dust but under the chips. Its radius shrinks from about 8.9 pixels in
    // the first frame to 2.2 in the fourth.
    if (t < 0.15f) {
        FillCircle(frame, centre, centre, 10.0f * (1.0f - t / 0.15f), Rgb(255, 240, 200, 150));
    }
    // Chips stay opaque until t = 0.6, then fade evenly: at t = 0.8 they are at half strength.
    float debrisFade = std::clamp((1.0f - t) / 0.4f, 0.0f, 1.0f);
    for (const Particle& p : debris) {
        float x = centre + SteadyCos(p.angle) * p.speed * ease;
        float y = centre + SteadySin(p.angle) * p.speed * ease + 8.0f * t * t;
        Colour edge = Scaled(p.colour, 0.45f);
        edge.a = debrisFade;
        Colour body = p.colour;
        body.a = debrisFade;
        int32_t size = static_cast<int32_t>(p.size);
        int32_t left = static_cast<int32_t>(std::lround(x - p.size / 2.0f));
        int32_t top = static_cast<int32_t>(std::lround(y - p.size / 2.0f));
        // The dark square is one pixel larger on each side, so it remains as an outline once the
        // body is painted over it.
        FillRect(frame, left - 1, top - 1, left + size + 1, top + size + 1, edge);
        FillRect(frame, left, top, left + size, top + size, body);
    }
    return frame;
}

}  // namespace

bool PaintBreakOverlays(const ArtContext& context) {
    // One set of cracks serves all five stages, so damage grows from picture to picture instead of
    // jumping to a new pattern.
    std::vector<Crack> cracks = MakeCracks();
    for (int32_t stage = 1; stage <= 5; ++stage) {
        char name[32];
        std::snprintf(name, sizeof name, "break_%02d.png", stage);
        if (!Save(context, name, PaintOverlay(cracks, stage), PngChannels::Rgba)) {
            return false;
        }
    }
    return true;
}

bool PaintBreakAnimation(const ArtContext& context) {
    Random random(0xD057);
    // Dust and debris draw from the same generator, so changing the dust count or the order of the
    // two calls also changes the debris.
    std::vector<Particle> dust =
        MakeParticles(random, 16, 8.0f, 20.0f, 6.0f, 10.0f, Rgb(150, 138, 120), Rgb(206, 198, 182));
    std::vector<Particle> debris =
        MakeParticles(random, 18, 18.0f, 30.0f, 2.0f, 4.5f, Rgb(110, 100, 88), Rgb(196, 182, 156));
    for (int32_t i = 0; i < 30; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "shu_%02d.png", i + 1);
        // Time is taken at the middle of each frame, from about 0.017 to 0.983, so no picture is
        // spent on the fully faded end at t = 1.
        Image frame = PaintBurst(dust, debris, (static_cast<float>(i) + 0.5f) / 30.0f);
        if (!Save(context, name, frame, PngChannels::Rgba)) {
            return false;
        }
    }
    return true;
}
