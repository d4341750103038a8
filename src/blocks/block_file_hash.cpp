// The block file's hash.
#include "blocks/block_file_hash.h"

#include "blocks/fnv1a.h"

uint64_t BlockFileHash(const uint8_t* data, size_t size) {
    return Fnv1aBytes(fnv1aStart, data, size);
}
