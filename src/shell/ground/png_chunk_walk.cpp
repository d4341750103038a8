/*
 * Tells by the chunk lengths alone whether a picture's bytes hold together, stepping from chunk to
 * chunk until IEND, the exact end or a chunk that does not fit.
 */
#include "shell/ground/png_chunk_walk.h"

#include <cstring>

namespace {

const uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Length and type before the data, the CRC after it.
constexpr uint64_t chunkFrame = 12;

}  // namespace

PngWalk WalkPngChunks(const uint8_t* bytes, uint32_t size) {
    if (size < sizeof pngSignature || std::memcmp(bytes, pngSignature, sizeof pngSignature) != 0) {
        return PngWalk::notPng;
    }
    uint64_t at = sizeof pngSignature;
    while (at != size) {
        // at never exceeds size here, so the subtraction cannot wrap.
        if (size - at < chunkFrame) {
            return PngWalk::chunkPastEnd;
        }
        // Summed in 64 bits, so that a length near 2^32 cannot wrap round and pass the check.
        const uint64_t end = at + chunkFrame + PngUint32(bytes + at);
        if (end > size) {
            return PngWalk::chunkPastEnd;
        }
        if (std::memcmp(bytes + at + 4, "IEND", 4) == 0) {
            return PngWalk::whole;
        }
        at = end;
    }
    return PngWalk::whole;
}
