// Smooth value noise for textures, skies and hills; the same seed always gives the same field.
#pragma once

#include <cstdint>

// Noise in [0, 1] on a lattice of unit spacing.
float ValueNoise(float x, float y, uint32_t seed);
// Sum of octaves, each twice as fine and half as strong; result in [0, 1].
float Fractal(float x, float y, uint32_t seed, int32_t octaves);
// Hash of a lattice point in [0, 1).
float Hash2(int32_t x, int32_t y, uint32_t seed);
