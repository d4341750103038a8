/*
 * Decodes generated pictures and reads their pixels one at a time for the art tests; the caller
 * owns the surface LoadArt returns and frees it.
 */
#include "art_test_support.h"

#include <SDL_image.h>

#include <cstring>

SDL_Surface* LoadArt(const std::string& name) {
    return IMG_Load((std::string(VORLITH_BINARY_DIR) + "/generated/art/" + name).c_str());
}

SDL_Color PixelAt(SDL_Surface* surface, int x, int y, Uint8* alpha) {
    const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch +
                     x * surface->format->BytesPerPixel;
    Uint32 value = 0;
    switch (surface->format->BytesPerPixel) {
        case 1:
            value = *p;
            break;
        case 3:
            // The bytes are joined so that the first in memory is lowest on a little-endian
            // machine: 0x10, 0x20, 0x30 give 0x302010, as the format's masks expect.
            value = SDL_BYTEORDER == SDL_LIL_ENDIAN ? (p[0] | p[1] << 8 | p[2] << 16)
                                                    : (p[2] | p[1] << 8 | p[0] << 16);
            break;
        default:
            std::memcpy(&value, p, surface->format->BytesPerPixel);
            break;
    }
    SDL_Color c = {0, 0, 0, 0};
    SDL_GetRGBA(value, surface->format, &c.r, &c.g, &c.b, alpha);
    return c;
}
