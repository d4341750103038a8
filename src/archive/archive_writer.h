// Writing whole archives, for the archive tool: a header, one packed chunk per entry in the order
// given, then the directory. The game itself only reads archives.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct ArchiveInput {
    std::string name;
    std::vector<uint8_t> bytes;
};

// Packs every input and the directory with the filter code ("best" compressor bits are resolved
// per chunk) and writes the archive from the file's current position. The output depends only on
// the inputs. False when a name is too long, the code names an unregistered filter, the archive
// would not fit the format's 32-bit positions, or writing fails.
bool WriteArchive(FILE* file, const std::vector<ArchiveInput>& inputs, uint32_t filterCode);
