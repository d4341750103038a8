// The two filter pipelines: unpacking runs post-filter, compressor, pre-filter; packing runs them
// in the opposite order. Intermediate buffers are released as soon as they are replaced.
#include "archive/chunk_pipeline.h"

#include <cstdint>
#include <new>

#include "archive/byte_order.h"
#include "archive/resource_filter.h"

namespace {

// The bytes passing through a pipeline; `owned` is the intermediate buffer, null while the
// current bytes still belong to the caller.
struct PipelineBytes {
    const uint8_t* bytes = nullptr;
    int32_t length = 0;
    uint8_t* owned = nullptr;

    PipelineBytes() = default;
    PipelineBytes(const PipelineBytes&) = delete;
    PipelineBytes& operator=(const PipelineBytes&) = delete;
    ~PipelineBytes() { delete[] owned; }

    // Replaces the current bytes with a filter's output; false when the filter failed.
    bool Take(uint8_t* output, int32_t outputLength) {
        delete[] owned;
        owned = output;
        bytes = output;
        length = output != nullptr ? outputLength : 0;
        return output != nullptr;
    }

    bool Decode(CFLResourceFilter* filter) {
        uint8_t* output = nullptr;
        int32_t outputLength = 0;
        filter->Decode(bytes, &output, length, &outputLength);
        return Take(output, outputLength);
    }

    bool Encode(CFLResourceFilter* filter) {
        uint8_t* output = nullptr;
        int32_t outputLength = 0;
        filter->Encode(bytes, &output, length, &outputLength);
        return Take(output, outputLength);
    }

    // Hands the current bytes to the caller as a buffer of its own.
    uint8_t* Release() {
        uint8_t* result = owned;
        owned = nullptr;
        return result;
    }
};

// Encodes with every registered filter and keeps the strictly shortest output; gives the winner's
// id (0 when none produced anything).
uint32_t EncodeWithBest(PipelineBytes& current) {
    uint32_t bestId = 0;
    uint32_t bestLength = 0xFFFFFFFF;
    uint8_t* best = nullptr;
    ForEachFilter([&](uint32_t id, const char*, const char*) {
        uint8_t* output = nullptr;
        int32_t outputLength = 0;
        FindFilter(id)->Encode(current.bytes, &output, current.length, &outputLength);
        if (output != nullptr && static_cast<uint32_t>(outputLength) < bestLength) {
            delete[] best;
            best = output;
            bestLength = static_cast<uint32_t>(outputLength);
            bestId = id;
        } else {
            delete[] output;
        }
    });
    current.Take(best, static_cast<int32_t>(bestLength));
    return bestId;
}

}  // namespace

uint8_t* UnpackChunk(const Chunk& chunk, uint32_t filterCode) {
    uint32_t decodedLength = 0;
    return UnpackChunk(chunk, filterCode, &decodedLength);
}

uint8_t* UnpackChunk(const Chunk& chunk, uint32_t filterCode, uint32_t* decodedLength) {
    *decodedLength = 0;
    // Filters take signed 32-bit lengths; a longer chunk cannot have come from them.
    if (chunk.length > INT32_MAX || (chunk.bytes == nullptr && chunk.length > 0)) {
        return nullptr;
    }
    PipelineBytes current;
    current.bytes = chunk.bytes;
    current.length = static_cast<int32_t>(chunk.length);

    if ((filterCode & kPostFilterMask) != 0) {
        CFLResourceFilter* post = FindFilter(filterCode & kPostFilterMask);
        if (post == nullptr || !current.Decode(post)) {
            return nullptr;
        }
    }
    CFLResourceFilter* compressor = FindFilter(filterCode & kCompressorMask);
    if (compressor == nullptr) {
        compressor = FindFilter(filterCode & 0xFF);
    }
    if (compressor == nullptr || !current.Decode(compressor)) {
        return nullptr;
    }
    if ((filterCode & kPreFilterMask) != 0) {
        CFLResourceFilter* pre = FindFilter(filterCode & kPreFilterMask);
        if (pre == nullptr || !current.Decode(pre)) {
            return nullptr;
        }
    }
    *decodedLength = static_cast<uint32_t>(current.length);
    return current.Release();
}

Chunk* PackChunk(const uint8_t* source, int32_t sourceLength, uint32_t& filterCode) {
    if (sourceLength < 0 || (source == nullptr && sourceLength > 0)) {
        return nullptr;
    }
    PipelineBytes current;
    current.bytes = source;
    current.length = sourceLength;

    if ((filterCode & kPreFilterMask) != 0) {
        CFLResourceFilter* pre = FindFilter(filterCode & kPreFilterMask);
        if (pre == nullptr || !current.Encode(pre)) {
            return nullptr;
        }
    }
    if ((filterCode & kCompressorMask) == kBestCompressor) {
        const uint32_t bestId = EncodeWithBest(current);
        if (current.owned == nullptr) {
            return nullptr;
        }
        filterCode = (filterCode & ~kCompressorMask) | bestId;
    } else {
        CFLResourceFilter* compressor = FindFilter(filterCode & kCompressorMask);
        if (compressor == nullptr || !current.Encode(compressor)) {
            return nullptr;
        }
    }
    if ((filterCode & kPostFilterMask) != 0) {
        CFLResourceFilter* post = FindFilter(filterCode & kPostFilterMask);
        if (post == nullptr || !current.Encode(post)) {
            return nullptr;
        }
    }
    Chunk* chunk = new (std::nothrow) Chunk;
    if (chunk != nullptr) {
        chunk->length = static_cast<uint32_t>(current.length);
        chunk->bytes = current.Release();
    }
    return chunk;
}

void DeleteChunk(Chunk* chunk) {
    if (chunk != nullptr) {
        delete[] chunk->bytes;
        delete chunk;
    }
}

bool WriteChunk(FILE* file, const Chunk& chunk) {
    uint8_t length[4];
    WriteLE32(length, chunk.length);
    return std::fwrite(length, 1, 4, file) == 4 &&
           (chunk.length == 0 || std::fwrite(chunk.bytes, 1, chunk.length, file) == chunk.length);
}
