/*
 * Shapes reach a picture in two ways. Rectangles, discs and strokes are blended straight into an
 * Image, while polygons, ellipses and boxes first add their coverage to a Mask, which can be
 * blurred, grown or padded before PaintMask blends a colour through it. Coordinates are
 * continuous, with the centre of pixel x at x + 0.5, so the soft-edged shapes may lie between
 * pixels. The blur, dilate and pad functions return a new object and leave their input unchanged.
 */
#include "draw.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "steady_math.h"

// The right and bottom limits are exclusive, and the rectangle is clipped to the image. Reversed
// limits draw nothing.
void FillRect(Image& image, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const Colour& c) {
    for (int32_t y = std::max(0, y0); y < std::min(image.height, y1); ++y) {
        for (int32_t x = std::max(0, x0); x < std::min(image.width, x1); ++x) {
            image.Blend(x, y, c);
        }
    }
}

void FillCircle(Image& image, float cx, float cy, float radius, const Colour& c) {
    int32_t x0 = static_cast<int32_t>(std::floor(cx - radius - 1));
    int32_t x1 = static_cast<int32_t>(std::ceil(cx + radius + 1));
    int32_t y0 = static_cast<int32_t>(std::floor(cy - radius - 1));
    int32_t y1 = static_cast<int32_t>(std::ceil(cy + radius + 1));
    for (int32_t y = y0; y <= y1; ++y) {
        for (int32_t x = x0; x <= x1; ++x) {
            float d = SteadyHypot(x + 0.5f - cx, y + 0.5f - cy);
            // Coverage falls from 1 to 0 over the pixel that straddles the rim: for radius 3, a
            // pixel centre at distance 2.5 gets 1, at 3 gets 0.5 and at 3.5 gets 0. The extra
            // pixel around the bounding box makes room for this.
            image.Blend(x, y, c, std::clamp(radius - d + 0.5f, 0.0f, 1.0f));
        }
    }
}

void DrawLine(Image& image, float x0, float y0, float x1, float y1, float width, const Colour& c) {
    float half = width / 2.0f;
    int32_t minX = static_cast<int32_t>(std::floor(std::min(x0, x1) - half - 1));
    int32_t maxX = static_cast<int32_t>(std::ceil(std::max(x0, x1) + half + 1));
    int32_t minY = static_cast<int32_t>(std::floor(std::min(y0, y1) - half - 1));
    int32_t maxY = static_cast<int32_t>(std::ceil(std::max(y0, y1) + half + 1));
    float dx = x1 - x0;
    float dy = y1 - y0;
    // The lower limit avoids a division by zero when both ends coincide; t is then 0 and the
    // stroke becomes a round dot.
    float lengthSq = std::max(dx * dx + dy * dy, 1e-6f);
    for (int32_t y = minY; y <= maxY; ++y) {
        for (int32_t x = minX; x <= maxX; ++x) {
            float px = x + 0.5f - x0;
            float py = y + 0.5f - y0;
            // The pixel centre is projected onto the segment, 0 being the start and 1 the end.
            // Clamping makes pixels beyond an end measure their distance to that end, which rounds
            // the caps.
            float t = std::clamp((px * dx + py * dy) / lengthSq, 0.0f, 1.0f);
            float d = SteadyHypot(px - t * dx, py - t * dy);
            image.Blend(x, y, c, std::clamp(half - d + 0.5f, 0.0f, 1.0f));
        }
    }
}

namespace {

// Counts the edges that a ray running right from the point crosses; an odd count means inside.
// Starting j at the last point includes the closing edge.
bool InsidePolygon(const std::vector<Point>& points, float x, float y) {
    bool inside = false;
    size_t n = points.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Point& a = points[i];
        const Point& b = points[j];
        // Comparing with > on both ends counts a corner lying on the ray once, not twice. It also
        // skips horizontal edges, so the division never sees b.y equal to a.y.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

// Tests 16 points per pixel against the inside function, within the given bounds clipped to the
// mask. The bounds must enclose the shape, or the part beyond them is lost.
template <typename Inside>
void Rasterise(Mask& mask, float minX, float minY, float maxX, float maxY, Inside inside) {
    int32_t x0 = std::max(0, static_cast<int32_t>(std::floor(minX)));
    int32_t y0 = std::max(0, static_cast<int32_t>(std::floor(minY)));
    int32_t x1 = std::min(mask.width - 1, static_cast<int32_t>(std::ceil(maxX)));
    int32_t y1 = std::min(mask.height - 1, static_cast<int32_t>(std::ceil(maxY)));
    for (int32_t y = y0; y <= y1; ++y) {
        for (int32_t x = x0; x <= x1; ++x) {
            int32_t hits = 0;
            for (int32_t sy = 0; sy < 4; ++sy) {
                for (int32_t sx = 0; sx < 4; ++sx) {
                    hits += inside(x + (sx + 0.5f) / 4.0f, y + (sy + 0.5f) / 4.0f) ? 1 : 0;
                }
            }
            float& v = mask.At(x, y);
            // Coverage adds to what the mask already holds, so two shapes that each fill half of a
            // pixel close the seam between them. The cap keeps overlaps at 1.
            v = std::min(1.0f, v + hits / 16.0f);
        }
    }
}

// One box-blur pass along a row or column of n values spaced by stride.
void BoxPass(float* data, int32_t n, int32_t stride, int32_t radius, std::vector<float>& scratch) {
    // Results are collected apart from the data, because the sliding window still has to subtract
    // original values that lie behind the current position.
    scratch.assign(n, 0.0f);
    float sum = 0.0f;
    int32_t window = 2 * radius + 1;
    for (int32_t i = -radius; i <= radius; ++i) {
        // Positions past either end repeat the end value, so an even row stays even up to the
        // border. This needs n to be at least 1.
        sum += data[static_cast<ptrdiff_t>(std::clamp(i, 0, n - 1)) * stride];
    }
    for (int32_t i = 0; i < n; ++i) {
        scratch[i] = sum / window;
        int32_t out = std::clamp(i - radius, 0, n - 1);
        int32_t in = std::clamp(i + radius + 1, 0, n - 1);
        // Sliding the window swaps one value for another, so the cost does not grow with the
        // radius. With radius 1, the row 0 0 9 0 0 becomes 0 3 3 3 0.
        sum +=
            data[static_cast<ptrdiff_t>(in) * stride] - data[static_cast<ptrdiff_t>(out) * stride];
    }
    for (int32_t i = 0; i < n; ++i) {
        data[static_cast<ptrdiff_t>(i) * stride] = scratch[i];
    }
}

void BlurPlane(std::vector<float>& plane, int32_t width, int32_t height, int32_t radius) {
    std::vector<float> scratch;
    // Three passes of half the radius spread further than the radius itself: 4 gives boxes of
    // radius 2 that reach 6 pixels. Even a radius of 0 blurs, because the box radius is at least
    // 1.
    int32_t boxRadius = std::max(1, radius / 2);
    for (int32_t pass = 0; pass < 3; ++pass) {
        for (int32_t y = 0; y < height; ++y) {
            BoxPass(plane.data() + static_cast<size_t>(y) * width, width, 1, boxRadius, scratch);
        }
        for (int32_t x = 0; x < width; ++x) {
            BoxPass(plane.data() + x, height, width, boxRadius, scratch);
        }
    }
}

}  // namespace

void FillPolygon(Mask& mask, const std::vector<Point>& points) {
    // Fewer than three points enclose no area, and the mask stays as it was. The check also
    // protects the read of points[0] below.
    if (points.size() < 3) {
        return;
    }
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const Point& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    Rasterise(mask, minX, minY, maxX, maxY,
              [&](float x, float y) { return InsidePolygon(points, x, y); });
}

void FillEllipse(Mask& mask, float cx, float cy, float rx, float ry) {
    Rasterise(mask, cx - rx, cy - ry, cx + rx, cy + ry, [&](float x, float y) {
        float u = (x - cx) / rx;
        float v = (y - cy) / ry;
        return u * u + v * v <= 1.0f;
    });
}

// Edges may be fractional: a left edge at 0.5 gives pixel 0 a coverage of 8 / 16.
void FillBox(Mask& mask, float x0, float y0, float x1, float y1) {
    FillPolygon(mask, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// Two crossing boxes leave the four corner squares open, and a disc fills each one. The radius
// must not exceed half the shorter side, or the discs stick out past the opposite edges.
void FillRoundedBox(Mask& mask, float x0, float y0, float x1, float y1, float radius) {
    FillBox(mask, x0 + radius, y0, x1 - radius, y1);
    FillBox(mask, x0, y0 + radius, x1, y1 - radius);
    for (float cx : {x0 + radius, x1 - radius}) {
        for (float cy : {y0 + radius, y1 - radius}) {
            FillEllipse(mask, cx, cy, radius, radius);
        }
    }
}

void PaintMask(Image& image, const Mask& mask, int32_t offsetX, int32_t offsetY,
               const std::function<Colour(int32_t, int32_t)>& paint) {
    for (int32_t y = 0; y < mask.height; ++y) {
        for (int32_t x = 0; x < mask.width; ++x) {
            float v = mask.Get(x, y);
            int32_t ix = x + offsetX;
            int32_t iy = y + offsetY;
            // The bounds test comes before paint is called, so a callback that reads another
            // picture of the same size is not asked for a pixel outside it. The callback gets
            // image coordinates, not mask coordinates.
            if (v > 0.0f && image.Inside(ix, iy)) {
                image.Blend(ix, iy, paint(ix, iy), v);
            }
        }
    }
}

void PaintMask(Image& image, const Mask& mask, int32_t offsetX, int32_t offsetY, const Colour& c) {
    PaintMask(image, mask, offsetX, offsetY, [&](int32_t, int32_t) { return c; });
}

// The result keeps the mask's size, so a blur that should spread outwards needs a margin added
// first, for instance with PadMask.
Mask BlurMask(const Mask& mask, int32_t radius) {
    Mask out = mask;
    BlurPlane(out.values, out.width, out.height, radius);
    return out;
}

Image BlurImage(const Image& image, int32_t radius) {
    size_t n = image.pixels.size();
    std::vector<float> planes[4];
    for (auto& p : planes) {
        p.resize(n);
    }
    for (size_t i = 0; i < n; ++i) {
        const Colour& c = image.pixels[i];
        planes[0][i] = c.r * c.a;
        planes[1][i] = c.g * c.a;
        planes[2][i] = c.b * c.a;
        planes[3][i] = c.a;
    }
    for (auto& p : planes) {
        BlurPlane(p, image.width, image.height, radius);
    }
    Image out(image.width, image.height);
    for (size_t i = 0; i < n; ++i) {
        float a = planes[3][i];
        // Dividing by the blurred alpha restores the plain colour: opaque red mixed equally with
        // transparent black gives 0.5 / 0.5 = 1 for red, at alpha 0.5. Almost empty pixels are
        // skipped to avoid dividing by nearly zero.
        if (a > 1e-5f) {
            out.pixels[i] = Colour{planes[0][i] / a, planes[1][i] / a, planes[2][i] / a, a};
        }
    }
    return out;
}

Mask DilateMask(const Mask& mask, float radius) {
    Mask out(mask.width, mask.height);
    int32_t r = static_cast<int32_t>(std::ceil(radius));
    for (int32_t y = 0; y < mask.height; ++y) {
        for (int32_t x = 0; x < mask.width; ++x) {
            float best = 0.0f;
            for (int32_t dy = -r; dy <= r; ++dy) {
                for (int32_t dx = -r; dx <= r; ++dx) {
                    float d = SteadyHypot(static_cast<float>(dx), static_cast<float>(dy));
                    float weight = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
                    // Each pixel takes the strongest weighted value under the brush. With radius
                    // 2, covered pixels at distance 1 count fully and those at distance 2 count
                    // half, which keeps the grown edge soft.
                    best = std::max(best, mask.Get(x + dx, y + dy) * weight);
                }
            }
            out.At(x, y) = best;
        }
    }
    return out;
}

Mask PadMask(const Mask& mask, int32_t padLeft, int32_t padTop, int32_t width, int32_t height) {
    Mask out(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // The source's top-left pixel lands at (padLeft, padTop). A negative pad crops
            // instead: with padTop = -3, row 0 of the result is row 3 of the source.
            out.At(x, y) = mask.Get(x - padLeft, y - padTop);
        }
    }
    return out;
}
