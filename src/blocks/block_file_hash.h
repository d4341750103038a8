// A block file named by its bytes: the catalogue keeps the hash of the file it was read from, and a
// replay, played only with the same blocks, carries the hash of its own.
#pragma once

#include <cstddef>
#include <cstdint>

// FNV-1a, 64 bits, over the bytes of a block file.
uint64_t BlockFileHash(const uint8_t* data, size_t size);
