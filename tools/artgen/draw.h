// Antialiased drawing primitives over Image and Mask.
#pragma once

#include <functional>
#include <vector>

#include "image.h"

struct Point {
    float x;
    float y;
};

void FillRect(Image& image, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const Colour& c);
// A disc with a soft one-pixel rim.
void FillCircle(Image& image, float cx, float cy, float radius, const Colour& c);
// A round-capped stroke from (x0, y0) to (x1, y1).
void DrawLine(Image& image, float x0, float y0, float x1, float y1, float width, const Colour& c);

// Coverage of a polygon (even-odd rule, 4x4 samples per pixel) added into the mask.
void FillPolygon(Mask& mask, const std::vector<Point>& points);
void FillEllipse(Mask& mask, float cx, float cy, float rx, float ry);
void FillBox(Mask& mask, float x0, float y0, float x1, float y1);
// A box with corners rounded to the radius.
void FillRoundedBox(Mask& mask, float x0, float y0, float x1, float y1, float radius);

// Paints every covered pixel with the colour that paint gives for it, weighted by coverage.
void PaintMask(Image& image, const Mask& mask, int32_t offsetX, int32_t offsetY,
               const std::function<Colour(int32_t, int32_t)>& paint);
void PaintMask(Image& image, const Mask& mask, int32_t offsetX, int32_t offsetY, const Colour& c);

// Separable blur approximating a Gaussian (three box passes).
Mask BlurMask(const Mask& mask, int32_t radius);
// Blur of the premultiplied picture, so transparent pixels do not darken the edges.
Image BlurImage(const Image& image, int32_t radius);
// Grows the covered area by radius pixels (round brush).
Mask DilateMask(const Mask& mask, float radius);
// The same mask inside a larger canvas, moved by (dx, dy).
Mask PadMask(const Mask& mask, int32_t padLeft, int32_t padTop, int32_t width, int32_t height);
