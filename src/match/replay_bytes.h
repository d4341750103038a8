// The replay file's byte-level pieces: little-endian fixed fields and unsigned LEB128 varints,
// written into a growing buffer and read from a bounded span that never reads past its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

void PutFixed(std::vector<uint8_t>& out, uint64_t value, int32_t bytes);
void PutVarint(std::vector<uint8_t>& out, uint64_t value);

// What a read found: the value, the end of the bytes, or bytes no writer of ours makes.
enum class ByteRead { Ok, Truncated, Garbage };

struct ByteReader {
    const uint8_t* at = nullptr;
    const uint8_t* end = nullptr;

    size_t Left() const { return static_cast<size_t>(end - at); }
};

ByteRead GetFixed(ByteReader& in, int32_t bytes, uint64_t& value);
// A varint of more than 64 bits, or one with needless trailing zero groups, is garbage.
ByteRead GetVarint(ByteReader& in, uint64_t& value);
