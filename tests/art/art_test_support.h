// Loading the painted pictures for the art tests.
#pragma once

#include <SDL.h>

#include <string>

// The generated picture of that name, decoded with SDL_image; null when it is missing.
SDL_Surface* LoadArt(const std::string& name);
// Red, green, blue and alpha of one pixel of any decoded surface.
SDL_Color PixelAt(SDL_Surface* surface, int x, int y, Uint8* alpha);
