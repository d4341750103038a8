// A surface freed when its holder goes: the decoded pictures that only live while the block file
// and the graphics set are loaded, and pictures not yet handed to their owner.
#pragma once

#include <SDL.h>

#include <memory>

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

using OwnedSurface = std::unique_ptr<SDL_Surface, SurfaceFree>;
