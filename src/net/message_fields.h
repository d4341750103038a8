// The fields every message of ours is made of, written into a fixed buffer and read back with
// every read bounded: the game's messages and the lobby server's each add their own fields to
// these.
#pragma once

#include <cstddef>
#include <cstdint>

#include "archive/byte_order.h"

// Appends little-endian numbers to out.bytes (a fixed array) at out.size; a write past its end is
// never made.
template <typename Encoded>
struct FieldWriter {
    Encoded& out;
    void Byte(uint8_t value) {
        if (out.size < out.bytes.size())
            out.bytes[out.size++] = value;
    }
    void Fixed(uint64_t value, size_t count) {
        if (out.bytes.size() - out.size >= count) {
            WriteLE(out.bytes.data() + out.size, value, count);
            out.size += count;
        }
    }
    void U16(uint16_t value) { Fixed(value, 2); }
    void U32(uint32_t value) { Fixed(value, 4); }
    void U64(uint64_t value) { Fixed(value, 8); }
    // The range is the reader's to check.
    template <typename T>
    void Ranged(T value, uint8_t, uint8_t) {
        Byte(static_cast<uint8_t>(value));
    }
};

// Reads little-endian numbers into a message's fields; reading past the end sets `failed` and
// yields zeros, a value out of range sets `invalid`.
struct FieldReader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool failed = false;
    bool invalid = false;
    uint8_t Next() {
        if (at >= size) {
            failed = true;
            return 0;
        }
        return data[at++];
    }
    void Byte(uint8_t& value) { value = Next(); }
    template <typename T>
    void Fixed(T& value, size_t count) {
        if (size - at < count) {
            failed = true;
            at = size;
            value = 0;
            return;
        }
        value = static_cast<T>(ReadLE(data + at, count));
        at += count;
    }
    void U16(uint16_t& value) { Fixed(value, 2); }
    void U32(uint32_t& value) { Fixed(value, 4); }
    void U64(uint64_t& value) { Fixed(value, 8); }
    template <typename T>
    void Ranged(T& value, uint8_t lowest, uint8_t highest) {
        const uint8_t byte = Next();
        if (byte < lowest || byte > highest)
            invalid = true;
        value = static_cast<T>(byte);
    }
};
