// Builds small archives for tests: the bytes of a "CFL3" archive from a list of entries, in memory
// or written to a temporary file that is removed when the test program ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TestEntry {
    std::string name;
    std::vector<uint8_t> bytes;  // the data the entry loads as
    uint32_t filterCode = 0;     // the data is packed with it; an unregistered code stores it as is
};

// The text's bytes, for entries written as string literals.
std::vector<uint8_t> BytesOf(const std::string& text);

// The archive at base 0: header, the entries' chunks in order from byte 12, then the directory
// with filter code 0. The records keep the entries' order, so a later duplicate name overrides.
std::vector<uint8_t> BuildTestArchive(const std::vector<TestEntry>& entries);

// Writes the bytes to a new temporary file and gives its path.
std::string WriteTestFile(const std::vector<uint8_t>& bytes);
// BuildTestArchive written to a new temporary file; gives its path.
std::string WriteTestArchive(const std::vector<TestEntry>& entries);
// BuildTestArchive written to the given path (for example "data.cfl" in a test's working
// directory); false when the file cannot be written. The caller removes it.
bool WriteTestArchiveAt(const std::string& path, const std::vector<TestEntry>& entries);
