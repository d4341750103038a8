/*
 * Colour arithmetic and alpha compositing for the float pictures. Colours are straight, not
 * premultiplied, so Blend weights each by its alpha and divides by the resulting alpha. Composite
 * runs a whole picture through Blend, which also clips whatever falls outside the target.
 */
#include "image.h"

#include <algorithm>

Colour Rgb(int r, int g, int b, int a) {
    return Colour{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

Colour Mix(const Colour& from, const Colour& to, float t) {
    return Colour{from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                  from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

Colour Scaled(const Colour& c, float factor) {
    return Colour{c.r * factor, c.g * factor, c.b * factor, c.a};
}

Image::Image(int32_t w, int32_t h, Colour fill)
    : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}

void Image::Blend(int32_t x, int32_t y, const Colour& c, float coverage) {
    if (!Inside(x, y)) {
        return;
    }
    float sa = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (sa <= 0.0f) {
        return;
    }
    Colour& d = At(x, y);
    float outA = sa + d.a * (1.0f - sa);
    if (outA <= 0.0f) {
        d = Colour{0.0f, 0.0f, 0.0f, 0.0f};
        return;
    }
    // The share of the old pixel that still shows. White at 0.5 over a clear pixel gives keep 0
    // and outA 0.5, so it stays pure white at half alpha.
    float keep = d.a * (1.0f - sa);
    d.r = (c.r * sa + d.r * keep) / outA;
    d.g = (c.g * sa + d.g * keep) / outA;
    d.b = (c.b * sa + d.b * keep) / outA;
    d.a = outA;
}

void Composite(Image& dst, const Image& src, int32_t x, int32_t y) {
    for (int32_t sy = 0; sy < src.height; ++sy) {
        for (int32_t sx = 0; sx < src.width; ++sx) {
            dst.Blend(x + sx, y + sy, src.At(sx, sy));
        }
    }
}
