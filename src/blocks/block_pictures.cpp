// Decoding and composing block pictures.
#include "blocks/block_pictures.h"

#include "shell/game_assets.h"

OwnedSurface DecodeBlockPicture(const char* name, const PictureDecoder& decode) {
    const OwnedSurface decoded(decode(name));
    OwnedSurface converted;
    if (decoded) {
        // Black becomes fully transparent in the conversion.
        SDL_SetColorKey(decoded.get(), SDL_SRCCOLORKEY | SDL_RLEACCEL,
                        SDL_MapRGB(GameAssets::screen->format, 0, 0, 0));
        converted.reset(SDL_DisplayFormatAlpha(decoded.get()));
    }
    if (!converted) {
        SDL_SetError("error loading image (%s)", name);
    }
    return converted;
}

void StampBreakOverlay(SDL_Surface* picture, SDL_Surface* overlay, const Block& shape) {
    for (int32_t row = 0; row < shape.height; ++row) {
        for (int32_t col = 0; col < shape.width; ++col) {
            if (shape.cells[col + row * shape.width] == 1) {
                SDL_Rect corner = {static_cast<Sint16>(col * cellSize),
                                   static_cast<Sint16>(row * cellSize), 0, 0};
                SDL_BlitSurface(overlay, nullptr, picture, &corner);
            }
        }
    }
}

void ReleaseBlockPictures(Block& prototype) {
    SDL_FreeSurface(prototype.image);
    prototype.image = nullptr;
    for (SDL_Surface* damage : prototype.damageImages) {
        SDL_FreeSurface(damage);
    }
    prototype.damageImages.clear();
}
