// Opening archives, finding entries and loading them.
#include "archive/datafile.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "archive/archive_writer.h"
#include "support/archive_builder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// One entry "a" holding "abc", everything with filter code 0, byte for byte.
const Bytes kExampleArchive = {
    'C', 'F', 'L', '3', 19,  0,   0,   0, 15, 0, 0, 0,  // magic, directory offset and size
    3,   0,   0,   0,   'a', 'b', 'c',                  // the entry's chunk
    0,   0,   0,   0,   15,  0,   0,   0,               // directory filter code and chunk length
    3,   0,   0,   0,   12,  0,   0,   0, 0,  0, 0, 0,  // record: size, offset, filter code
    1,   0,   'a',                                      // record: name length and name
};

// Loads an entry and copies it into a vector. The buffer that Load returns belongs to the caller
// and goes back through delete[], which the unique_ptr sees to. A failed load is reported here and
// gives an empty vector, so the caller's comparison fails without a null pointer being read.
Bytes LoadBytes(Datafile& datafile, const char* name) {
    uint32_t size = 0;
    std::unique_ptr<uint8_t[]> data(datafile.Load(name, &size));
    EXPECT_NE(data, nullptr) << name;
    EXPECT_EQ(size, datafile.Size(name)) << name;
    return data != nullptr ? Bytes(data.get(), data.get() + size) : Bytes{};
}

// Rewinds first because a writer leaves the position at the end of what it wrote. The file stays
// open; closing it is left to the caller.
Bytes ReadFile(FILE* file) {
    Bytes bytes;
    std::rewind(file);
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        bytes.push_back(static_cast<uint8_t>(c));
    }
    return bytes;
}

// Puts the bytes in a temporary file and hands it out at position 0. The position matters, since a
// Datafile takes the handle's current position as the start of the archive. Once the handle is
// passed to a Datafile, it is no longer the test's to close.
FILE* HandleOver(const Bytes& bytes) {
    FILE* file = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    return file;
}

// A host file of 21 bytes with the archive appended and the trailer giving the distance N.
Bytes HostWithArchive(const Bytes& archive, uint32_t distance) {
    Bytes file = BytesOf("#!host program bytes\n");
    file.insert(file.end(), archive.begin(), archive.end());
    // The distance is stored low byte first and runs from the end of the file back to the
    // archive's start, so it includes the 8 bytes of the trailer. For the 42-byte example it is
    // 50: the file has 21 + 42 + 8 = 71 bytes, and 71 - 50 = 21 is where the archive begins.
    for (int i = 0; i < 4; ++i) {
        file.push_back(static_cast<uint8_t>(distance >> (8 * i)));
    }
    const Bytes trailerMagic = BytesOf("3CFL");
    file.insert(file.end(), trailerMagic.begin(), trailerMagic.end());
    return file;
}

TEST(DatafileNameHash, MatchesKnownValues) {
    EXPECT_EQ(DatafileNameHash("abc", 3), 0x0C418463);
    EXPECT_EQ(DatafileNameHash("", 0), 0);
    // The running value turns negative here, and its right shift must carry the sign along.
    EXPECT_EQ(DatafileNameHash("blocks.txt", 10), static_cast<int32_t>(0x8B196677));
    EXPECT_EQ(DatafileNameHash("break_05.png", 12), 0x2C01F06B);
    // Bytes above 0x7F count as unsigned values.
    EXPECT_EQ(DatafileNameHash("\xff\xfe\xfd\x80", 4), static_cast<int32_t>(0x9FA3F8FF));
}

// Ties the program's writer and the test builder to the same bytes, so that what the other tests
// find in built archives holds for written ones too. The code passed here asks for the best
// compressor, yet the file must carry filter code 0, the one that was settled on.
TEST(Datafile, WriterProducesTheExampleArchive) {
    FILE* file = std::tmpfile();
    ASSERT_TRUE(WriteArchive(file, {{"a", BytesOf("abc")}}, 0x0000FFFF));
    EXPECT_EQ(ReadFile(file), kExampleArchive);
    std::fclose(file);
    EXPECT_EQ(BuildTestArchive({{"a", BytesOf("abc"), 0}}), kExampleArchive);
}

TEST(Datafile, OpensTheExampleArchive) {
    Datafile datafile;
    // The path string is a temporary that is gone after this statement, while the load below opens
    // the file again by its path. The test therefore also depends on the Datafile not holding on
    // to the caller's pointer.
    ASSERT_TRUE(datafile.Open(WriteTestFile(kExampleArchive).c_str(), 0));
    EXPECT_EQ(LoadBytes(datafile, "a"), BytesOf("abc"));
    EXPECT_EQ(datafile.Size("a"), 3u);
    EXPECT_TRUE(datafile.Exists("a"));
    // The offset is that of the chunk's length field, 12, and not of its first data byte, which is
    // at 16.
    EXPECT_EQ(datafile.EntryOffset("a"), 12);
    EXPECT_STREQ(datafile.CompressorDescription("a"), "No compression");
    EXPECT_EQ(datafile.sources->handle, nullptr) << "a path-opened archive keeps no handle";
}

TEST(Datafile, LoadsEachFilterCodeAndReportsItsFilters) {
    Datafile datafile;
    // Opening reads the directory without judging the entries' filter codes, so the entry with
    // code 0x42 does not spoil the archive. It can be found and measured, and fails when it is
    // loaded.
    ASSERT_TRUE(datafile.Open(WriteTestArchive({{"plain", BytesOf("ramp"), 0x00000000},
                                                {"delta", BytesOf("ramp"), 0x00010000},
                                                {"fallback", BytesOf("ramp"), 0x00000100},
                                                {"unknown", BytesOf("ramp"), 0x00000042}})
                                  .c_str(),
                              0));
    EXPECT_EQ(LoadBytes(datafile, "plain"), BytesOf("ramp"));
    EXPECT_EQ(LoadBytes(datafile, "delta"), BytesOf("ramp"));
    EXPECT_EQ(LoadBytes(datafile, "fallback"), BytesOf("ramp"));
    uint32_t size = 0;
    EXPECT_EQ(datafile.Load("unknown", &size), nullptr);
    EXPECT_EQ(size, 4u) << "the size is set once the entry is found";
    EXPECT_STREQ(datafile.PreFilterDescription("delta"), "8-bit delta encoding");
    EXPECT_STREQ(datafile.PreFilterDescription("plain"), "No compression");
    EXPECT_STREQ(datafile.PostFilterDescription("delta"), "No compression");
    // An entry whose filter is not registered gives the text "Unknown", while a name that is not
    // in the archive gives a null pointer. Callers can tell the two apart.
    EXPECT_STREQ(datafile.CompressorDescription("unknown"), "Unknown");
    EXPECT_EQ(datafile.CompressorDescription("absent"), nullptr);
}

TEST(Datafile, NamesAreExactByteStrings) {
    Datafile datafile;
    ASSERT_TRUE(datafile.Open(
        WriteTestArchive({{"font.png", BytesOf("F")}, {"blocks.txt", BytesOf("B")}}).c_str(), 0));
    // The near misses differ in case, by a missing extension, by a trailing space, by one
    // character too few and by one too many in front; the empty name is tried as well.
    for (const char* absent : {"Font.png", "font", "font.png ", "", "blocks.tx", "xblocks.txt"}) {
        // Starts at a value that is not 0, so the check below shows that a failed lookup really
        // writes the size.
        uint32_t size = 99;
        EXPECT_EQ(datafile.Load(absent, &size), nullptr) << absent;
        EXPECT_EQ(size, 0u) << absent;
        EXPECT_EQ(datafile.Size(absent), 0u) << absent;
        EXPECT_FALSE(datafile.Exists(absent)) << absent;
        // 0 can stand for "not found" because the 12 header bytes come first in an archive, so no
        // chunk starts there.
        EXPECT_EQ(datafile.EntryOffset(absent), 0) << absent;
        EXPECT_EQ(datafile.OpenEntryStream(absent), nullptr) << absent;
    }
    EXPECT_EQ(LoadBytes(datafile, "font.png"), BytesOf("F"));
}

TEST(Datafile, EmptyEntriesAndAnEmptyDirectory) {
    Datafile datafile;
    // An archive without entries is valid: it opens, and the entry list stays null.
    ASSERT_TRUE(datafile.Open(WriteTestArchive({}).c_str(), 0));
    EXPECT_EQ(datafile.entries, nullptr);
    ASSERT_TRUE(datafile.Open(
        WriteTestArchive({{"empty", {}, 0}, {"empty_delta", {}, 0x00010000}}).c_str(), 0));
    for (const char* name : {"empty", "empty_delta"}) {
        uint32_t size = 99;
        // Null is kept for failure. An entry of length 0 must give a buffer that is not null, with
        // and without the delta filter, or callers would take it for a missing one.
        std::unique_ptr<uint8_t[]> data(datafile.Load(name, &size));
        EXPECT_NE(data, nullptr) << name << " loads as a valid empty buffer";
        EXPECT_EQ(size, 0u);
    }
}

TEST(Datafile, LaterArchivesAndRecordsOverrideEarlierOnes) {
    Datafile datafile;
    ASSERT_TRUE(datafile.Open(WriteTestArchive({{"blocks.txt", BytesOf("first"), 0},
                                                {"only_first", BytesOf("kept"), 0},
                                                {"twice", BytesOf("old"), 0},
                                                {"twice", BytesOf("newer"), 0}})
                                  .c_str(),
                              0));
    // A second Open on the same Datafile adds an archive and keeps the first. The newer record
    // replaces the whole entry, its filter code and size included: "blocks.txt" goes from 5 bytes
    // without a filter to 10 bytes with delta encoding.
    ASSERT_TRUE(datafile.Open(
        WriteTestArchive({{"blocks.txt", BytesOf("second one"), 0x00010000}}).c_str(), 0));
    EXPECT_EQ(LoadBytes(datafile, "blocks.txt"), BytesOf("second one"));
    EXPECT_EQ(datafile.Size("blocks.txt"), 10u);
    EXPECT_STREQ(datafile.PreFilterDescription("blocks.txt"), "8-bit delta encoding");
    EXPECT_EQ(LoadBytes(datafile, "only_first"), BytesOf("kept"));
    EXPECT_EQ(LoadBytes(datafile, "twice"), BytesOf("newer"));
    // Five records were read from the two archives, but "twice" and "blocks.txt" each replaced an
    // earlier one, which leaves three entries in the list.
    int count = 0;
    for (const DatafileEntry* entry = datafile.entries; entry != nullptr; entry = entry->next) {
        ++count;
    }
    EXPECT_EQ(count, 3) << "one entry per name";
}

TEST(Datafile, ReadIntoCopiesAtMostTheCapacity) {
    Datafile datafile;
    ASSERT_TRUE(datafile.Open(WriteTestArchive({{"abc", BytesOf("abc")}}).c_str(), 0));
    // A negative capacity counts as 0, and one smaller than the entry gives a partial copy instead
    // of a failure.
    const struct {
        int32_t capacity;
        int32_t copied;
    } cases[] = {{-1, 0}, {0, 0}, {2, 2}, {3, 3}, {8, 3}};
    for (const auto& c : cases) {
        // The dashes reveal bytes written beyond the copied ones. Capacity 2 must leave "ab------"
        // and capacity 8 "abc-----", so no terminating zero is added either.
        char buffer[8] = {'-', '-', '-', '-', '-', '-', '-', '-'};
        EXPECT_EQ(datafile.ReadInto("abc", buffer, c.capacity), c.copied) << c.capacity;
        EXPECT_EQ(std::string(buffer, 8),
                  std::string("abc", c.copied) + std::string(8 - c.copied, '-'));
    }
    char buffer[4];
    EXPECT_EQ(datafile.ReadInto("absent", buffer, 4), 0);
}

TEST(Datafile, OpensThroughTheTrailerOfAHostFile) {
    const Bytes archive = BuildTestArchive({{"a", BytesOf("abc")}});
    const uint32_t distance = static_cast<uint32_t>(archive.size() + 8);
    Datafile datafile;
    ASSERT_TRUE(datafile.Open(WriteTestFile(HostWithArchive(archive, distance)).c_str(), 0));
    EXPECT_EQ(datafile.sources->base, 21);
    // Entry offsets in the directory count from the archive's start, so the host's 21 bytes are
    // added to give a position in the file.
    EXPECT_EQ(datafile.EntryOffset("a"), 21 + 12);
    EXPECT_EQ(LoadBytes(datafile, "a"), BytesOf("abc"));

    // A trailer pointing one byte too far, past the start of the file, or at the trailer itself.
    for (uint32_t wrong : {distance + 1, distance + 1000, 0u, 8u, 0xFFFFFFFFu}) {
        // The right distance is 50. With 51 the start falls on the host's last byte, where there
        // is no magic; 1050 is more than the file's 71 bytes; 8 gives the trailer's own first byte
        // and 0 the end of the file.
        EXPECT_FALSE(datafile.Open(WriteTestFile(HostWithArchive(archive, wrong)).c_str(), 0))
            << wrong;
    }
    EXPECT_EQ(datafile.sources->next, nullptr);
}

TEST(Datafile, OpensAtAStartOffset) {
    Bytes file = BytesOf("junk");
    const Bytes archive = BuildTestArchive({{"a", BytesOf("abc")}});
    file.insert(file.end(), archive.begin(), archive.end());
    const std::string path = WriteTestFile(file);
    Datafile datafile;
    // The start offset must be exact. Nothing searches past the four leading bytes, and without a
    // trailer at the end there is no second way to find the archive. A negative offset and one far
    // beyond the file are refused as well.
    EXPECT_FALSE(datafile.Open(path.c_str(), 0));
    EXPECT_FALSE(datafile.Open(path.c_str(), -4));
    EXPECT_FALSE(datafile.Open(path.c_str(), 1 << 30));
    ASSERT_TRUE(datafile.Open(path.c_str(), 4));
    EXPECT_EQ(LoadBytes(datafile, "a"), BytesOf("abc"));
}

TEST(Datafile, OpenHandleKeepsTheHandle) {
    Bytes file = BytesOf("junk");
    file.insert(file.end(), kExampleArchive.begin(), kExampleArchive.end());
    FILE* handle = HandleOver(file);
    // The position set here becomes the base of the archive, in place of a start offset.
    std::fseek(handle, 4, SEEK_SET);
    std::unique_ptr<Datafile> datafile(Datafile::Create(handle));
    ASSERT_NE(datafile, nullptr);
    EXPECT_EQ(datafile->sources->handle, handle);
    EXPECT_EQ(datafile->sources->path, nullptr);
    EXPECT_EQ(datafile->sources->base, 4);

    // With a kept handle the stream is that same handle, moved to the entry's first stored byte.
    // It shares its position with the Datafile, so a load in between would move it.
    FILE* stream = datafile->OpenEntryStream("a");
    EXPECT_EQ(stream, handle);
    char stored[3];
    ASSERT_EQ(std::fread(stored, 1, 3, stream), 3u);
    EXPECT_EQ(std::string(stored, 3), "abc");
    datafile->CloseEntryStream(stream);  // a kept handle stays open
    EXPECT_EQ(LoadBytes(*datafile, "a"), BytesOf("abc"));
}

TEST(Datafile, EntryStreamsOfPathOpenedArchivesAreTheirOwn) {
    std::unique_ptr<Datafile> datafile(Datafile::Create(WriteTestFile(kExampleArchive).c_str(), 0));
    ASSERT_NE(datafile, nullptr);
    FILE* stream = datafile->OpenEntryStream("a");
    ASSERT_NE(stream, nullptr);
    // The stream stands behind the 4-byte chunk length: 12 + 4 = 16.
    EXPECT_EQ(std::ftell(stream), 16);
    datafile->CloseEntryStream(stream);
    EXPECT_EQ(Datafile::Create(WriteTestFile(BytesOf("not an archive")).c_str(), 0), nullptr);
    EXPECT_EQ(Datafile::Create("/nonexistent/data.cfl", 0), nullptr);
}

TEST(Datafile, OpenHandleOwnsTheHandleEvenWhenItFails) {
    // Whatever goes wrong, the caller must not close the handle again; a closed descriptor shows
    // the Datafile did.
    for (const Bytes& bad : {BytesOf("not an archive at all"),
                             Bytes(kExampleArchive.begin(), kExampleArchive.end() - 1)}) {
        FILE* handle = HandleOver(bad);
        // The descriptor is taken beforehand, since the FILE may not be touched once it is closed.
        // No other file may be opened before the check below, because the system could give it the
        // same number.
        const int descriptor = fileno(handle);
        Datafile datafile;
        EXPECT_FALSE(datafile.OpenHandle(handle));
        EXPECT_EQ(fcntl(descriptor, F_GETFD), -1);
        EXPECT_EQ(errno, EBADF);
    }
}

TEST(Datafile, AFailedOpenLeavesTheDatafileAsItWas) {
    Datafile datafile;
    ASSERT_TRUE(datafile.Open(WriteTestFile(kExampleArchive).c_str(), 0));
    Bytes corrupt = kExampleArchive;
    // This is the low byte of the name length. The name starts at 41, so a length of 9 would end
    // at 50 in a file of 42 bytes.
    corrupt[39] = 9;  // the record's name runs past the directory
    EXPECT_FALSE(datafile.Open(WriteTestFile(corrupt).c_str(), 0));
    // Both lists still have one node: neither the source nor a record of the failed archive was
    // added.
    EXPECT_EQ(datafile.sources->next, nullptr);
    EXPECT_EQ(datafile.entries->next, nullptr);
    EXPECT_EQ(LoadBytes(datafile, "a"), BytesOf("abc"));
}

TEST(Datafile, CloseEmptiesItForReuse) {
    Datafile datafile;
    ASSERT_TRUE(datafile.Open(WriteTestFile(kExampleArchive).c_str(), 0));
    datafile.Close();
    EXPECT_EQ(datafile.sources, nullptr);
    EXPECT_EQ(datafile.entries, nullptr);
    EXPECT_FALSE(datafile.Exists("a"));
    // After Close the same object takes an archive again, here through a handle although the first
    // came by path.
    ASSERT_TRUE(datafile.OpenHandle(HandleOver(kExampleArchive)));
    EXPECT_EQ(LoadBytes(datafile, "a"), BytesOf("abc"));
}

}  // namespace
