/*
 * Replaces the file at path with the given bytes and reports from the stream's state whether
 * opening and writing succeeded.
 */
#include "byte_writer.h"

#include <fstream>

bool WriteBytesToFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}
