// Big display lettering: text filled with a metal or stone gradient, embossed, outlined in a dark
// colour and dropped on a soft shadow, on a transparent picture.
#pragma once

#include <string>

#include "image.h"

struct LetteringStyle {
    Colour fillTop;
    Colour fillBottom;
    Colour outline;
    float outlineWidth;
    float shadowOffset;
    float shadowAlpha;
};

LetteringStyle GoldLettering();
LetteringStyle RustLettering();

// The largest size of text whose lettering fits in maxWidth x maxHeight.
Mask FitTextMask(const std::string& fontFile, const std::string& text, int32_t maxWidth,
                 int32_t maxHeight);
// Paints the lettering of the text's coverage mask with its top-left corner at (x, y).
void PaintLettering(Image& image, const Mask& text, int32_t x, int32_t y,
                    const LetteringStyle& style);
