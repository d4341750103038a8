// Decoding and composing block pictures.
#include "blocks/block_pictures.h"

#include <cstring>

#include "shell/ground/game_assets.h"

// The decoded surface is only a stepping stone: it is freed on return, and the caller owns the
// converted one.
OwnedSurface DecodeBlockPicture(const char* name, const PictureDecoder& decode) {
    const OwnedSurface decoded(decode(name));
    OwnedSurface converted;
    if (decoded) {
        // Black becomes fully transparent in the conversion.
        SDL_SetColorKey(decoded.get(), SDL_SRCCOLORKEY | SDL_RLEACCEL,
                        SDL_MapRGB(GameAssets::screen->format, 0, 0, 0));
        converted.reset(SDL_DisplayFormatAlpha(decoded.get()));
    }
    // Reached both when the decoder gave null and when the conversion failed; the message naming
    // the picture replaces whatever error text was set before.
    if (!converted) {
        SDL_SetError("error loading image (%s)", name);
    }
    return converted;
}

// Copies raw rows under lock, because a blit would apply the key and alpha instead of carrying
// every pixel over unchanged.
OwnedSurface CopyBlockPicture(SDL_Surface* picture) {
    const SDL_PixelFormat* format = picture->format;
    OwnedSurface copy(SDL_CreateRGBSurface(SDL_SWSURFACE, picture->w, picture->h,
                                           format->BitsPerPixel, format->Rmask, format->Gmask,
                                           format->Bmask, format->Amask));
    if (!copy || SDL_LockSurface(picture) != 0) {
        return nullptr;
    }
    // The source is already locked here, so this exit has to unlock it.
    if (SDL_LockSurface(copy.get()) != 0) {
        SDL_UnlockSurface(picture);
        return nullptr;
    }
    const size_t rowBytes = static_cast<size_t>(picture->w) * format->BytesPerPixel;
    // Each surface steps by its own pitch, since rows may end in padding of different lengths.
    for (int y = 0; y < picture->h; ++y) {
        std::memcpy(
            static_cast<Uint8*>(copy->pixels) + static_cast<size_t>(y) * copy->pitch,
            static_cast<const Uint8*>(picture->pixels) + static_cast<size_t>(y) * picture->pitch,
            rowBytes);
    }
    SDL_UnlockSurface(copy.get());
    SDL_UnlockSurface(picture);
    // SDL_RLEACCELOK records that run-length encoding was requested; the copy repeats the request
    // through SDL_RLEACCEL.
    const Uint32 rle = (picture->flags & SDL_RLEACCELOK) != 0 ? SDL_RLEACCEL : 0;
    if ((picture->flags & SDL_SRCCOLORKEY) != 0) {
        SDL_SetColorKey(copy.get(), SDL_SRCCOLORKEY | rle, format->colorkey);
    }
    // Called even when the source does not blend: SDL turns SDL_SRCALPHA on for a new surface with
    // an alpha mask, and this clears it again.
    SDL_SetAlpha(copy.get(), (picture->flags & SDL_SRCALPHA) | rle, format->alpha);
    return copy;
}

void StampBreakOverlay(SDL_Surface* picture, SDL_Surface* overlay, const Block& shape) {
    for (int32_t row = 0; row < shape.height; ++row) {
        for (int32_t col = 0; col < shape.width; ++col) {
            if (shape.cells[col + row * shape.width] == 1) {
                // Built afresh for each cell, because SDL_BlitSurface writes the clipped rectangle
                // back into it. With width 3, column 2 of row 1 is cells[5] and lands at (2 *
                // cellSize, cellSize).
                SDL_Rect corner = {static_cast<Sint16>(col * cellSize),
                                   static_cast<Sint16>(row * cellSize), 0, 0};
                SDL_BlitSurface(overlay, nullptr, picture, &corner);
            }
        }
    }
}

// Live copies share these surfaces, so none may be drawn afterwards. The cleared pointers make a
// second call harmless.
void ReleaseBlockPictures(Block& prototype) {
    SDL_FreeSurface(prototype.image);
    prototype.image = nullptr;
    for (SDL_Surface* damage : prototype.damageImages) {
        SDL_FreeSurface(damage);
    }
    prototype.damageImages.clear();
}
