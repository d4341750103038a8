/*
 * Paints skies, glows and stones straight into a picture, and builds masks for ridges and clouds
 * that a later call colours. PaintLit and PaintGradientMask lay a mask at (0, 0), so it shares the
 * picture's coordinates. Texture comes from noise sampled at pixel positions, so the same seed and
 * place repeat the same mottling. The sky has to come first because it overwrites whole rows.
 */
#include "scenery.h"

#include <algorithm>
#include <cmath>

#include "noise.h"
#include "steady_math.h"

// Needs at least one stop. Rows before the first stop take its colour and rows after the last keep
// the last one; with stops at 240 and 400, row 320 gets t = 0.5, an even mix.
void FillVerticalGradient(Image& image, const GradientStops& stops) {
    for (int32_t y = 0; y < image.height; ++y) {
        float fy = static_cast<float>(y);
        Colour c = stops.front().second;
        for (size_t i = 1; i < stops.size(); ++i) {
            if (fy <= stops[i].first) {
                float span = stops[i].first - stops[i - 1].first;
                float t = std::clamp((fy - stops[i - 1].first) / span, 0.0f, 1.0f);
                c = Mix(stops[i - 1].second, stops[i].second, t);
                break;
            }
            c = stops[i].second;
        }
        c.a = 1.0f;
        for (int32_t x = 0; x < image.width; ++x) {
            image.At(x, y) = c;
        }
    }
}

void AddGlow(Image& image, float cx, float cy, float radius, const Colour& c) {
    int32_t x0 = std::max(0, static_cast<int32_t>(cx - radius));
    int32_t x1 = std::min(image.width - 1, static_cast<int32_t>(cx + radius));
    int32_t y0 = std::max(0, static_cast<int32_t>(cy - radius));
    int32_t y1 = std::min(image.height - 1, static_cast<int32_t>(cy + radius));
    for (int32_t y = y0; y <= y1; ++y) {
        for (int32_t x = x0; x <= x1; ++x) {
            float d = SteadyHypot(x + 0.5f - cx, y + 0.5f - cy) / radius;
            if (d < 1.0f) {
                float fall = (1.0f - d) * (1.0f - d);
                image.Blend(x, y, c, fall);
            }
        }
    }
}

Mask RidgeMask(int32_t width, int32_t height, float baseY, float amplitude, float featureWidth,
               uint32_t seed) {
    Mask mask(width, height);
    for (int32_t x = 0; x < width; ++x) {
        float ridge = baseY - amplitude * Fractal(x / featureWidth, 0.5f, seed, 4);
        // Starting a row early and clamping gives a soft edge: for a ridge at 100.25, row 99 gets
        // 0, row 100 gets 0.75 and row 101 gets 1.
        for (int32_t y = std::max(0, static_cast<int32_t>(ridge) - 1); y < height; ++y) {
            mask.At(x, y) = std::clamp(y + 1.0f - ridge, 0.0f, 1.0f);
        }
    }
    return mask;
}

void AddCloud(Mask& mask, float cx, float cy, float size, Random& random) {
    int32_t puffs = 5 + static_cast<int32_t>(size / 12.0f);
    for (int32_t i = 0; i < puffs; ++i) {
        float px = cx + random.Range(-1.0f, 1.0f) * size;
        float r = size * random.Range(0.25f, 0.55f) * (1.0f - 0.5f * std::fabs(px - cx) / size);
        float py = cy - r * random.Range(0.2f, 0.8f);
        FillEllipse(mask, px, py, r * 1.2f, r);
    }
    // Flatten the underside.
    for (int32_t y = static_cast<int32_t>(cy + size * 0.15f); y < mask.height; ++y) {
        // A cloud near the top may start above the mask, and At has no bounds check.
        if (y < 0) {
            continue;
        }
        for (int32_t x = 0; x < mask.width; ++x) {
            // The cut fades over four rows and spans the mask's full width, so it also trims
            // whatever earlier calls drew below this cloud's base.
            float fade = std::clamp(1.0f - (y - cy - size * 0.15f) / 4.0f, 0.0f, 1.0f);
            mask.At(x, y) = std::min(mask.At(x, y), fade);
        }
    }
}

void PaintLit(Image& image, const Mask& mask, const Colour& base, const Colour& light,
              float lightWidth, uint32_t seed, float mottle) {
    int32_t reach = static_cast<int32_t>(std::ceil(lightWidth));
    PaintMask(image, mask, 0, 0, [&](int32_t x, int32_t y) {
        // The distance to the nearest uncovered pixel on the left or above; reach + 1 means none
        // is within reach. Get returns 0 outside the mask, so shapes cut off by the picture's left
        // or top border are lit there too.
        int32_t edge = reach + 1;
        for (int32_t d = 1; d <= reach; ++d) {
            if (mask.Get(x - d, y) < 0.5f || mask.Get(x, y - d) < 0.5f) {
                edge = d;
                break;
            }
        }
        float n = Fractal(x / 7.0f, y / 7.0f, seed, 3);
        Colour c = Scaled(base, 1.0f - mottle + 2.0f * mottle * n);
        if (edge <= reach) {
            // With lightWidth 4, distances 1 to 4 mix in 1, 0.75, 0.5 and 0.25 of light.
            c = Mix(c, light, 1.0f - (edge - 1) / lightWidth);
        }
        c.a = base.a;
        return c;
    });
}

void PaintGradientMask(Image& image, const Mask& mask, float top, float bottom, const Colour& upper,
                       const Colour& lower) {
    PaintMask(image, mask, 0, 0, [&](int32_t, int32_t y) {
        return Mix(upper, lower, std::clamp((y - top) / (bottom - top), 0.0f, 1.0f));
    });
}

void PaintStone(Image& image, const StoneBox& box, bool litFromRight, uint32_t seed) {
    const Colour base = Rgb(56, 48, 66);
    const Colour rim = Rgb(236, 146, 90);
    int32_t x0 = static_cast<int32_t>(box.x0);
    int32_t x1 = static_cast<int32_t>(box.x1);
    int32_t y0 = static_cast<int32_t>(box.y0);
    int32_t y1 = static_cast<int32_t>(box.y1);
    for (int32_t y = y0; y < y1; ++y) {
        for (int32_t x = x0; x < x1; ++x) {
            float n = Fractal(x / 6.0f, y / 6.0f, seed, 3);
            Colour c = Scaled(base, 0.75f + 0.45f * n);
            int32_t toLit = litFromRight ? x1 - 1 - x : x - x0;
            int32_t toShade = litFromRight ? x - x0 : x1 - 1 - x;
            int32_t toTop = y - y0;
            int32_t toBottom = y1 - 1 - y;
            if (toLit < 5) {
                c = Mix(c, rim, 0.7f * (5 - toLit) / 5.0f);
            }
            if (toTop < 3) {
                c = Mix(c, Rgb(150, 120, 150), 0.4f * (3 - toTop) / 3.0f);
            }
            if (toShade < 3 || toBottom < 3) {
                c = Scaled(c, 0.6f);
            }
            // Comes last so that the dark joint covers the bevels; the lit side gets no joint of
            // its own and keeps its warm rim.
            if (toShade == 0 || toBottom == 0 || toTop == 0) {
                c = Rgb(22, 18, 26);
            }
            image.Blend(x, y, c);
        }
    }
}
