// A block's pictures: the intact picture, with black made transparent, and the damage pictures
// with a break overlay stamped on every solid cell. Prototypes own them; live copies share them.
#pragma once

#include <SDL.h>

#include <functional>

#include "blocks/block.h"
#include "blocks/owned_surface.h"

// Decodes a named picture into a new surface owned by the caller, or gives null with the SDL error
// text set. The game decodes archive entries (LoadDatafileImage).
using PictureDecoder = std::function<SDL_Surface*(const char* name)>;

// The picture decoded, its black keyed out and converted to the display format with alpha; null
// with "error loading image (%s)" when it does not decode.
OwnedSurface DecodeBlockPicture(const char* name, const PictureDecoder& decode);

// A new surface with the same size, pixel format, pixels, alpha and colour key settings as picture;
// null when it cannot be made.
OwnedSurface CopyBlockPicture(SDL_Surface* picture);

// Stamps overlay whole onto picture with its top-left corner on each solid cell of the shape.
void StampBreakOverlay(SDL_Surface* picture, SDL_Surface* overlay, const Block& shape);

// Frees the intact and damage pictures a prototype owns.
void ReleaseBlockPictures(Block& prototype);
