// FNV-1a, 64 bits: the one hash our files, fields and checks are named by, written once so that
// every copy of it starts and steps alike.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint64_t fnv1aStart = 14695981039346656037ull;

// Folds one value into the hash: a byte for the plain hash; a wider value (a screen pixel) folds
// whole, in one step.
constexpr uint64_t Fnv1aFold(uint64_t hash, uint64_t value) {
    return (hash ^ value) * 1099511628211ull;
}

// Folds the bytes in order into the hash.
inline uint64_t Fnv1aBytes(uint64_t hash, const uint8_t* data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        hash = Fnv1aFold(hash, data[i]);
    }
    return hash;
}
