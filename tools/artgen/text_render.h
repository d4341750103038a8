// Text coverage through SDL_ttf, so titles and signs are drawn from the packaged DejaVu fonts.
#pragma once

#include <string>

#include "image.h"

// The text's coverage at the given point size; width and height as SDL_ttf lays the line out.
// An empty mask when the font cannot be opened or the text not rendered (message on stderr).
Mask RenderTextMask(const std::string& fontFile, int32_t pointSize, const std::string& text);
// The tight box of coverage above threshold, as a cropped copy with margin pixels around it.
Mask CropMask(const Mask& mask, float threshold, int32_t margin);
