// Building blocks for landscapes: sky gradients, glows, ridges, clouds and lit silhouettes.
#pragma once

#include <utility>
#include <vector>

#include "draw.h"
#include "image.h"
#include "random.h"

using GradientStops = std::vector<std::pair<float, Colour>>;  // (y, colour), y ascending

// Fills every pixel with the colour of its row, interpolated between the stops; opaque.
void FillVerticalGradient(Image& image, const GradientStops& stops);
// A soft round glow laid over the picture (alpha falls off to 0 at radius).
void AddGlow(Image& image, float cx, float cy, float radius, const Colour& c);
// Covers everything below a wavy ridge line: y = baseY - amplitude * noise(x / featureWidth).
Mask RidgeMask(int32_t width, int32_t height, float baseY, float amplitude, float featureWidth,
               uint32_t seed);
// A heap of overlapping ellipses, flat at the bottom.
void AddCloud(Mask& mask, float cx, float cy, float size, Random& random);
// Paints the mask with base colour mottled by noise, lightened to light within lightWidth pixels
// of its left and top edges (the side the light comes from).
void PaintLit(Image& image, const Mask& mask, const Colour& base, const Colour& light,
              float lightWidth, uint32_t seed, float mottle = 0.12f);
// Paints the mask with a colour that runs from top to bottom over the given rows.
void PaintGradientMask(Image& image, const Mask& mask, float top, float bottom, const Colour& upper,
                       const Colour& lower);

// A cut stone's box in picture coordinates.
struct StoneBox {
    float x0;
    float y0;
    float x1;
    float y1;
};

// A cut stone in the dusk: dark, mottled, bevelled, with warm light from a glow on its lit side.
void PaintStone(Image& image, const StoneBox& box, bool litFromRight, uint32_t seed);
