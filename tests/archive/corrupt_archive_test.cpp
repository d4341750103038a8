// Damaged archives: every fault in the file must give a failed open or a failed load, never a
// read outside a buffer or an allocation the file cannot back (the sanitizer build and the
// fuzzer watch for those).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "archive/datafile.h"
#include "support/archive_builder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The one-entry archive "a" = "abc": header at 0, the entry's chunk length at 12 and bytes at 16,
// the directory filter code at 19 and chunk length at 23, the record's size at 27, offset at 31,
// filter code at 35, name length at 39 and name at 41; 42 bytes in all.
Bytes Example() {
    return BuildTestArchive({{"a", BytesOf("abc"), 0}});
}

std::function<void(Bytes&)> Put32(size_t at, uint32_t value) {
    return [=](Bytes& bytes) {
        for (int i = 0; i < 4; ++i) {
            bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
        }
    };
}

std::function<void(Bytes&)> Put16(size_t at, uint16_t value) {
    return [=](Bytes& bytes) {
        bytes[at] = static_cast<uint8_t>(value);
        bytes[at + 1] = static_cast<uint8_t>(value >> 8);
    };
}

std::function<void(Bytes&)> CutTo(size_t length) {
    return [=](Bytes& bytes) { bytes.resize(length); };
}

struct Corruption {
    const char* what;
    std::vector<std::function<void(Bytes&)>> changes;
};

TEST(CorruptArchive, OpenFails) {
    const Corruption cases[] = {
        {"empty file", {CutTo(0)}},
        {"truncated header", {CutTo(10)}},
        {"file cut inside the directory", {CutTo(35)}},
        {"bad magic", {[](Bytes& bytes) { bytes[3] = '4'; }}},
        {"directory offset beyond the file", {Put32(4, 40)}},
        {"directory offset near 2^32", {Put32(4, 0xFFFFFFF0)}},
        {"directory chunk length beyond the file", {Put32(23, 16)}},
        {"huge directory chunk length", {Put32(23, 0xFFFFFFF0)}},
        {"directory filter not registered", {Put32(19, 0x42)}},
        {"directory size beyond the decoded directory", {Put32(8, 16)}},
        {"huge directory size", {Put32(8, 0xFFFFFFFF)}},
        {"record's fixed part past the directory's end", {Put32(8, 10), Put32(23, 10), CutTo(37)}},
        {"name length past the directory's end", {Put16(39, 2)}},
        {"record below a short size running past the end", {Put32(8, 5), Put16(39, 2)}},
        {"huge name length", {Put16(39, 0xFFFF)}},
    };
    for (const Corruption& c : cases) {
        Bytes bytes = Example();
        for (const auto& change : c.changes) {
            change(bytes);
        }
        Datafile datafile;
        EXPECT_FALSE(datafile.Open(WriteTestFile(bytes).c_str(), 0)) << c.what;
        EXPECT_EQ(datafile.sources, nullptr) << c.what;
        EXPECT_EQ(datafile.entries, nullptr) << c.what;
    }
}

// Records are read while the read position is below the header's directory size S: a smaller S
// leaves the records from S on unread, but a record that starts below S is read whole.
TEST(CorruptArchive, ShortDirectorySizeReadsTheRecordsBelowIt) {
    // Records "a" (15 bytes, from 0) and "bb" (16 bytes, from 15); 31 bytes decoded.
    const Bytes archive = BuildTestArchive({{"a", BytesOf("abc"), 0}, {"bb", BytesOf("xy"), 0}});
    struct Case {
        uint32_t size;
        std::vector<const char*> names;
    };
    const Case cases[] = {
        {0, {}}, {1, {"a"}}, {14, {"a"}}, {15, {"a"}}, {16, {"a", "bb"}}, {31, {"a", "bb"}},
    };
    for (const Case& c : cases) {
        Bytes bytes = archive;
        Put32(8, c.size)(bytes);
        Datafile datafile;
        ASSERT_TRUE(datafile.Open(WriteTestFile(bytes).c_str(), 0)) << "S = " << c.size;
        size_t count = 0;
        for (const DatafileEntry* entry = datafile.entries; entry != nullptr; entry = entry->next) {
            ++count;
        }
        EXPECT_EQ(count, c.names.size()) << "S = " << c.size;
        for (const char* name : c.names) {
            std::unique_ptr<uint8_t[]> data(datafile.Load(name));
            EXPECT_NE(data, nullptr) << name << " with S = " << c.size;
        }
        EXPECT_EQ(datafile.Exists("bb"), c.names.size() == 2) << "S = " << c.size;
    }
}

TEST(CorruptArchive, LoadFails) {
    const Corruption cases[] = {
        {"entry chunk length beyond the file", {Put32(12, 27)}},
        {"huge entry chunk length", {Put32(12, 0x7FFFFFFF)}},
        {"entry chunk length near 2^32", {Put32(12, 0xFFFFFFFF)}},
        {"entry offset at the file's end", {Put32(31, 40)}},
        {"entry offset near 2^32", {Put32(31, 0xFFFFFFFC)}},
        {"size field larger than the decoded entry", {Put32(27, 4)}},
        {"size field smaller than the decoded entry", {Put32(27, 2)}},
        {"huge size field", {Put32(27, 0xFFFFFFFF)}},
        {"entry filter not registered", {Put32(35, 0x01000000)}},
    };
    for (const Corruption& c : cases) {
        Bytes bytes = Example();
        for (const auto& change : c.changes) {
            change(bytes);
        }
        const std::string path = WriteTestFile(bytes);
        Datafile datafile;
        ASSERT_TRUE(datafile.Open(path.c_str(), 0)) << c.what;
        uint32_t size = 0;
        EXPECT_EQ(datafile.Load("a", &size), nullptr) << c.what;
        EXPECT_EQ(size, datafile.Size("a")) << c.what;
        char buffer[8];
        EXPECT_EQ(datafile.ReadInto("a", buffer, sizeof buffer), 0) << c.what;
    }
}

TEST(CorruptArchive, PositionsBeyondSigned32BitsAreNoPositions) {
    // Appended at base 21 with the entry's offset pushing base + offset past 2^31 - 1.
    Bytes archive = Example();
    Put32(31, 0x7FFFFFF0)(archive);
    Bytes file = BytesOf("#!host program bytes\n");
    file.insert(file.end(), archive.begin(), archive.end());
    const Bytes trailer = {50, 0, 0, 0, '3', 'C', 'F', 'L'};
    file.insert(file.end(), trailer.begin(), trailer.end());

    Datafile datafile;
    ASSERT_TRUE(datafile.Open(WriteTestFile(file).c_str(), 0));
    EXPECT_EQ(datafile.sources->base, 21);
    EXPECT_EQ(datafile.EntryOffset("a"), 0);
    EXPECT_EQ(datafile.OpenEntryStream("a"), nullptr);
    EXPECT_EQ(datafile.Load("a"), nullptr);
}

TEST(CorruptArchive, AVanishedFileFailsTheLoad) {
    const std::string path = WriteTestFile(Example());
    Datafile datafile;
    ASSERT_TRUE(datafile.Open(path.c_str(), 0));
    std::remove(path.c_str());
    EXPECT_EQ(datafile.Load("a"), nullptr);
    EXPECT_EQ(datafile.OpenEntryStream("a"), nullptr);
    EXPECT_EQ(datafile.Size("a"), 3u) << "the directory stays in memory";
}

}  // namespace
