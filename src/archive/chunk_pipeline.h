// Applying a filter code to a whole stored block: decoding a Chunk read from an archive, encoding
// data into a new Chunk, and writing a Chunk to a file.
#pragma once

#include <cstdint>
#include <cstdio>

#include "archive/chunk.h"

// A new buffer (array delete) with the decoded bytes of the chunk, or null when a filter the code
// names is not registered or a buffer cannot be allocated. The chunk's own bytes stay with the
// caller.
uint8_t* UnpackChunk(const Chunk& chunk, uint32_t filterCode);
// The same, also giving the decoded length (0 on failure), so a reader can check it against what
// the archive promises.
uint8_t* UnpackChunk(const Chunk& chunk, uint32_t filterCode, uint32_t* decodedLength);

// A new Chunk (free it with DeleteChunk) holding the source encoded with the filters the code
// names, or null. Compressor bits of "best" are replaced by the id of the filter that won.
Chunk* PackChunk(const uint8_t* source, int32_t sourceLength, uint32_t& filterCode);
void DeleteChunk(Chunk* chunk);

// Writes the chunk as its 4-byte length followed by its bytes; false when the write fails.
bool WriteChunk(FILE* file, const Chunk& chunk);
