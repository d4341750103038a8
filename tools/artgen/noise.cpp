/*
 * Repeatable noise without stored state: Hash2 scrambles a lattice point and seed into a number,
 * ValueNoise blends the four around a position, and Fractal adds finer, weaker layers of that.
 */
#include "noise.h"

#include <cmath>

float Hash2(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFFu) / 16777216.0f;
}

float ValueNoise(float x, float y, uint32_t seed) {
    // Rounding down, not towards zero, keeps cells even below zero: -0.25 falls in cell -1 with tx
    // 0.75.
    float fx = std::floor(x);
    float fy = std::floor(y);
    int32_t ix = static_cast<int32_t>(fx);
    int32_t iy = static_cast<int32_t>(fy);
    float tx = x - fx;
    float ty = y - fy;
    // Easing flattens the slope at cell borders, so no creases show there.
    tx = tx * tx * (3.0f - 2.0f * tx);
    ty = ty * ty * (3.0f - 2.0f * ty);
    float a = Hash2(ix, iy, seed);
    float b = Hash2(ix + 1, iy, seed);
    float c = Hash2(ix, iy + 1, seed);
    float d = Hash2(ix + 1, iy + 1, seed);
    float top = a + (b - a) * tx;
    float bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

float Fractal(float x, float y, uint32_t seed, int32_t octaves) {
    float sum = 0.0f;
    float amplitude = 1.0f;
    float total = 0.0f;
    for (int32_t i = 0; i < octaves; ++i) {
        sum += ValueNoise(x, y, seed + static_cast<uint32_t>(i) * 131u) * amplitude;
        total += amplitude;
        x *= 2.0f;
        y *= 2.0f;
        amplitude *= 0.5f;
    }
    // Three octaves weigh 1 + 0.5 + 0.25 = 1.75, hence the division; octaves must be at least 1.
    return sum / total;
}
