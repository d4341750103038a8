// A floating-point RGBA picture that every painter draws into before it is written as a PNG.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Colour {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
};

// Colour from 0..255 channel values.
Colour Rgb(int r, int g, int b, int a = 255);
Colour Mix(const Colour& from, const Colour& to, float t);
Colour Scaled(const Colour& c, float factor);

struct Image {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<Colour> pixels;

    Image() = default;
    Image(int32_t w, int32_t h, Colour fill = Colour{0.0f, 0.0f, 0.0f, 0.0f});

    bool Inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    Colour& At(int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * width + x]; }
    const Colour& At(int32_t x, int32_t y) const {
        return pixels[static_cast<size_t>(y) * width + x];
    }
    // Lays c over the pixel with c's alpha times coverage ("over" compositing); outside is ignored.
    void Blend(int32_t x, int32_t y, const Colour& c, float coverage = 1.0f);
};

// A single-channel coverage map (0..1), used for text and silhouettes.
struct Mask {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<float> values;

    Mask() = default;
    Mask(int32_t w, int32_t h) : width(w), height(h), values(static_cast<size_t>(w) * h, 0.0f) {}
    float Get(int32_t x, int32_t y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return 0.0f;
        }
        return values[static_cast<size_t>(y) * width + x];
    }
    float& At(int32_t x, int32_t y) { return values[static_cast<size_t>(y) * width + x]; }
};

// Lays src over dst with its top-left corner at (x, y).
void Composite(Image& dst, const Image& src, int32_t x, int32_t y);
