// The PNG structure a picture entry must have before its bytes go to the image library: the image
// library's read callback ignores a short read, so a chunk running past the entry's end would have
// the decoder read stale bytes, find the same chunk again and never finish.
#pragma once

#include <cstdint>

enum class PngWalk { whole, notPng, chunkPastEnd };

// A PNG's four-byte integer, most significant byte first.
inline uint32_t PngUint32(const uint8_t* bytes) {
    return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
           (static_cast<uint32_t>(bytes[2]) << 8) | static_cast<uint32_t>(bytes[3]);
}

// Whole when bytes start with the PNG signature and every chunk (length, type, data and CRC) lies
// inside them, up to IEND or exactly to their end. The CRC's value and everything else is left to
// the decoder.
PngWalk WalkPngChunks(const uint8_t* bytes, uint32_t size);
