// Little-endian integers as every file and message of ours stores them (the archive, the replays,
// the network messages), read from and written to byte buffers: the one place their byte order is
// written.
#pragma once

#include <cstddef>
#include <cstdint>

// The count bytes (at most 8) at bytes as one number, lowest byte first.
inline uint64_t ReadLE(const uint8_t* bytes, size_t count) {
    uint64_t value = 0;
    for (size_t i = 0; i < count; ++i) {
        value |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    }
    return value;
}

// Writes the count lowest bytes (at most 8) of value, lowest first.
inline void WriteLE(uint8_t* bytes, uint64_t value, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

inline uint16_t ReadLE16(const uint8_t* bytes) {
    return static_cast<uint16_t>(ReadLE(bytes, 2));
}

inline uint32_t ReadLE32(const uint8_t* bytes) {
    return static_cast<uint32_t>(ReadLE(bytes, 4));
}

inline void WriteLE16(uint8_t* bytes, uint16_t value) {
    WriteLE(bytes, value, 2);
}

inline void WriteLE32(uint8_t* bytes, uint32_t value) {
    WriteLE(bytes, value, 4);
}
