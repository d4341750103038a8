// A small fixed-seed random source for the synthesizers: the generated sounds are the same on every
// build, and no generator touches the C library's rand().
#pragma once

#include <cstdint>

struct NoiseSource {
    uint32_t state;

    explicit NoiseSource(uint32_t seed) : state(seed != 0 ? seed : 0x9E3779B9u) {}

    // Uniform in [0, 1).
    float Uniform() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state >> 8) / 16777216.0f;
    }

    // Uniform in [-1, 1): white noise.
    float Bipolar() { return Uniform() * 2.0f - 1.0f; }
};
