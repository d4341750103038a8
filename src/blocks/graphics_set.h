// The pictures the games and screens share, loaded with the block catalogue: the break overlays
// (kept only while the prototypes' damage pictures are composed), the break animation, the terrain
// layers of the three themes, and the logo, winner and loser pictures. Each is converted to the
// display format with alpha; GameAssets owns what is kept.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "blocks/block_pictures.h"
#include "blocks/owned_surface.h"

constexpr int32_t breakOverlayCount = 5;
constexpr int32_t breakAnimationFrames = 30;

// "break_01.png" .. "break_05.png", in order; false with the SDL error text set.
bool LoadBreakOverlays(const PictureDecoder& decode, std::vector<OwnedSurface>& overlays);

// "shu_01.png" .. "shu_30.png" into GameAssets::shuFrames; false with the SDL error text set.
bool LoadBreakAnimation(const PictureDecoder& decode);

// The near and far layer of each theme into GameAssets::terrainP1 and terrainP2; false with the
// SDL error text set.
bool LoadTerrain(const PictureDecoder& decode);

// "logo.png", "winner.png" and "loser.png" into GameAssets; false with the SDL error text set.
bool LoadScreenPictures(const PictureDecoder& decode);

// A converted picture whose every pixel is opaque is blitted as an opaque surface: the same
// pixels, several times faster than blending each pixel with its alpha.
void DropAlphaIfOpaque(SDL_Surface* picture);

// A picture with see-through parts (the near terrain layer) is blitted run-length encoded: the same
// pixels, and the clear runs cost nothing. SDL keeps only the encoded form after the first blit,
// so whoever reads its pixels afterwards locks it first.
void EncodeAlphaRuns(SDL_Surface* picture);

// Frees every picture of the set that GameAssets holds.
void ReleaseGraphicsSet();
