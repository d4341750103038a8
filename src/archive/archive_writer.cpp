// The archive tool's writer. Everything is packed in memory first, so the header can be written
// with the directory's final position without seeking back.
#include "archive/archive_writer.h"

#include <cstdint>
#include <memory>

#include "archive/byte_order.h"
#include "archive/chunk_pipeline.h"
#include "archive/datafile_record.h"

namespace {

// Packs each input into its own chunk while building the matching directory record, then writes
// header, chunks, directory filter code and packed directory. Offsets are summed during packing,
// so chunks must be written in that same order. Nothing reaches the file until the size checks
// pass.
struct ChunkDeleter {
    void operator()(Chunk* chunk) const { DeleteChunk(chunk); }
};
using PackedChunk = std::unique_ptr<Chunk, ChunkDeleter>;

PackedChunk Pack(const std::vector<uint8_t>& bytes, uint32_t* filterCode) {
    if (bytes.size() > INT32_MAX) {
        return nullptr;
    }
    return PackedChunk(PackChunk(bytes.data(), static_cast<int32_t>(bytes.size()), *filterCode));
}

bool PutLE32(FILE* file, uint32_t value) {
    uint8_t bytes[4];
    WriteLE32(bytes, value);
    return std::fwrite(bytes, 1, 4, file) == 4;
}

}  // namespace

bool WriteArchive(FILE* file, const std::vector<ArchiveInput>& inputs, uint32_t filterCode) {
    std::vector<PackedChunk> chunks;
    std::vector<uint8_t> directory;
    uint64_t position = 12;
    for (const ArchiveInput& input : inputs) {
        // PackChunk replaces "best" compressor bits with the winner's id, so each input needs a
        // fresh copy of the requested code.
        uint32_t code = filterCode;
        PackedChunk chunk = Pack(input.bytes, &code);
        if (chunk == nullptr || input.name.size() > UINT16_MAX) {
            return false;
        }
        DatafileRecord record;
        record.size = static_cast<uint32_t>(input.bytes.size());
        // A wrapped offset never gets written: position only grows, so the limit check below
        // rejects the archive.
        record.offset = static_cast<uint32_t>(position);
        record.filterCode = code;
        record.name = input.name.data();
        record.nameLength = static_cast<uint16_t>(input.name.size());
        const size_t at = directory.size();
        directory.resize(at + DatafileRecordLength(record));
        SerializeDatafileRecord(record, directory.data() + at);
        // The 4 is WriteChunk's length field: a 10-byte chunk at 12 puts the next at 26.
        position += 4 + uint64_t{chunk->length};
        chunks.push_back(std::move(chunk));
    }
    uint32_t directoryCode = filterCode;
    PackedChunk directoryChunk = Pack(directory, &directoryCode);
    // Readers compute file positions in signed 32-bit arithmetic.
    if (directoryChunk == nullptr || position + 8 + directoryChunk->length > INT32_MAX) {
        return false;
    }
    // The header gives the position of the directory's filter code and the directory's unpacked
    // size, which bounds the reader's record loop.
    bool written = std::fwrite("CFL3", 1, 4, file) == 4 &&
                   PutLE32(file, static_cast<uint32_t>(position)) &&
                   PutLE32(file, static_cast<uint32_t>(directory.size()));
    for (const PackedChunk& chunk : chunks) {
        written = written && WriteChunk(file, *chunk);
    }
    // Flushing lets buffered write errors reach the result.
    return written && PutLE32(file, directoryCode) && WriteChunk(file, *directoryChunk) &&
           std::fflush(file) == 0;
}
