// Test archives assembled byte by byte, independently of the archive tool's writer, so that tests
// of the reader do not lean on the code that writes real archives.
#include "support/archive_builder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "archive/chunk_pipeline.h"

namespace {

// Shifting out the low byte first fixes the order whatever the host's own byte order: 0x01020304
// is appended as 04 03 02 01.
void AppendLE32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

void AppendLE16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// Temporary files live until the test program ends.
struct TemporaryFiles {
    std::vector<std::string> paths;
    ~TemporaryFiles() {
        for (const std::string& path : paths) {
            std::remove(path.c_str());
        }
    }
};

// Being static, it is destroyed at normal program exit, and its destructor then removes the listed
// files.
TemporaryFiles temporaryFiles;

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    // An empty vector may have a null data pointer, so fwrite is skipped and an empty file counts
    // as written.
    const bool written =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first in the condition so that the file is closed even after a short write; it
    // also reports buffered bytes that could not be flushed.
    return std::fclose(file) == 0 && written;
}

}  // namespace

std::vector<uint8_t> BytesOf(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::vector<uint8_t> BuildTestArchive(const std::vector<TestEntry>& entries) {
    std::vector<uint8_t> data;
    std::vector<uint8_t> directory;
    for (const TestEntry& entry : entries) {
        uint32_t code = entry.filterCode;
        Chunk* packed =
            PackChunk(entry.bytes.data(), static_cast<int32_t>(entry.bytes.size()), code);
        // Without a packed chunk the entry's own bytes are stored. Otherwise stored points into
        // the chunk, which must therefore live until the bytes have been copied into data.
        const uint8_t* stored = packed != nullptr ? packed->bytes : entry.bytes.data();
        const uint32_t storedLength =
            packed != nullptr ? packed->length : static_cast<uint32_t>(entry.bytes.size());
        AppendLE32(directory, static_cast<uint32_t>(entry.bytes.size()));
        // Taken before this entry is added to data, so it points at the entry's length field. With
        // 5 stored bytes in the first entry, the offsets are 12 and 12 + 4 + 5 = 21.
        AppendLE32(directory, static_cast<uint32_t>(12 + data.size()));
        AppendLE32(directory, packed != nullptr ? code : entry.filterCode);
        AppendLE16(directory, static_cast<uint16_t>(entry.name.size()));
        directory.insert(directory.end(), entry.name.begin(), entry.name.end());
        AppendLE32(data, storedLength);
        data.insert(data.end(), stored, stored + storedLength);
        DeleteChunk(packed);
    }
    std::vector<uint8_t> archive = BytesOf("CFL3");
    // The directory chunk follows the 12 header bytes and all data. The size after it counts the
    // records alone, without the 8 bytes of filter code and length put before them.
    AppendLE32(archive, static_cast<uint32_t>(12 + data.size()));
    AppendLE32(archive, static_cast<uint32_t>(directory.size()));
    archive.insert(archive.end(), data.begin(), data.end());
    AppendLE32(archive, 0);
    AppendLE32(archive, static_cast<uint32_t>(directory.size()));
    archive.insert(archive.end(), directory.begin(), directory.end());
    return archive;
}

std::string WriteTestFile(const std::vector<uint8_t>& bytes) {
    std::string path = ::testing::TempDir() + "vorlith_test_XXXXXX";
    // mkstemp creates the file and replaces the X characters in place, so path holds the real name
    // only after this call.
    const int descriptor = mkstemp(&path[0]);
    if (descriptor < 0) {
        ADD_FAILURE() << "cannot create a temporary file from " << path;
        return path;
    }
    close(descriptor);
    // Listed before the write, so that a file left incomplete by a failed write is removed too.
    temporaryFiles.paths.push_back(path);
    EXPECT_TRUE(WriteBytes(path, bytes)) << path;
    return path;
}

std::string WriteTestArchive(const std::vector<TestEntry>& entries) {
    return WriteTestFile(BuildTestArchive(entries));
}

bool WriteTestArchiveAt(const std::string& path, const std::vector<TestEntry>& entries) {
    return WriteBytes(path, BuildTestArchive(entries));
}
