// How a field paints its quadrant: the two terrain layers with parallax, the break animation, the
// score and the frame. Called by the field step's presentation phase; nothing here clears the
// quadrant.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "play/player_field.h"

// Top-left corner of the 400 x 300 window of a terrain layer for a view.
struct TerrainSource {
    int32_t x;
    int32_t y;
};

// The far layer moves 0..80 and 0..348 pixels over the whole range of the view.
TerrainSource FarTerrainSource(int32_t viewColumn, int32_t viewRow);

// The near layer moves 0..544 and 0..996 pixels over the whole range of the view.
TerrainSource NearTerrainSource(int32_t viewColumn, int32_t viewRow);

// Screen position of the field's pixel (0, 0) for its quadrant and view.
QuadrantOrigin FieldPixelOrigin(const PlayerField& field);

// The shu frame shown with remainingMs left of an effect, among frameCount frames.
int32_t ShuFrameIndex(int32_t remainingMs, int32_t frameCount);

// Blits the field's far and then near terrain layer into the quadrant at (originX, originY).
void DrawTerrain(const PlayerField& field, int32_t originX, int32_t originY);

// Writes "Score: %d" in the quadrant's corner and outlines the quadrant half transparent.
void DrawScoreAndFrame(const PlayerField& field, int32_t originX, int32_t originY);
