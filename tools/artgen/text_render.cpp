/*
 * Turns a line of text into coverage values from 0 to 1 and trims such masks to their covered
 * part. RenderTextMask has SDL_ttf draw the text and keeps just the alpha, so TTF_Init must have
 * run. CropMask finds the box above a threshold and lets PadMask copy it; both give a default Mask
 * when there is nothing to return.
 */
#include "text_render.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>

#include "draw.h"

Mask RenderTextMask(const std::string& fontFile, int32_t pointSize, const std::string& text) {
    TTF_Font* font = TTF_OpenFont(fontFile.c_str(), pointSize);
    if (font == nullptr) {
        std::fprintf(stderr, "artgen: cannot open font %s: %s\n", fontFile.c_str(), TTF_GetError());
        return Mask();
    }
    SDL_Color white = {255, 255, 255, 0};
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), white);
    TTF_CloseFont(font);
    if (surface == nullptr) {
        std::fprintf(stderr, "artgen: cannot render \"%s\": %s\n", text.c_str(), TTF_GetError());
        return Mask();
    }
    Mask mask(surface->w, surface->h);
    SDL_LockSurface(surface);
    const SDL_PixelFormat* format = surface->format;
    for (int32_t y = 0; y < surface->h; ++y) {
        const Uint32* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                            static_cast<ptrdiff_t>(y) * surface->pitch);
        for (int32_t x = 0; x < surface->w; ++x) {
            // Blended text has 32-bit pixels with the coverage in alpha; an alpha of 51 gives 0.2.
            Uint32 alpha = (row[x] & format->Amask) >> format->Ashift;
            mask.At(x, y) = static_cast<float>(alpha) / 255.0f;
        }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return mask;
}

Mask CropMask(const Mask& mask, float threshold, int32_t margin) {
    // The bounds start inverted, so the first covered pixel sets all four and maxX stays -1
    // without one.
    int32_t minX = mask.width, minY = mask.height, maxX = -1, maxY = -1;
    for (int32_t y = 0; y < mask.height; ++y) {
        for (int32_t x = 0; x < mask.width; ++x) {
            if (mask.Get(x, y) > threshold) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    if (maxX < 0) {
        return Mask();
    }
    // Columns 5 to 14 with margin 2 give a shift of -3 and a width of 14.
    return PadMask(mask, margin - minX, margin - minY, maxX - minX + 1 + 2 * margin,
                   maxY - minY + 1 + 2 * margin);
}
