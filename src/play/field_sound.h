// A field's sound effects, panned toward its side of the screen. The field step's presentation
// phase calls it only while GameAssets::audioEnabled is true.
#pragma once

#include <SDL_mixer.h>

#include <cstdint>

// Left and right volumes for a quadrant's origin x (255 = full).
struct FieldPanning {
    Uint8 left;
    Uint8 right;
};

FieldPanning PanningFor(int32_t originX);

// Plays sound once on the first free channel, panned by the quadrant's origin x; unheard when no
// channel is free.
void PlayFieldSound(Mix_Chunk* sound, int32_t originX);
