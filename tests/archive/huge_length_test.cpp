// Length fields are checked against the file before anything is allocated for them. The reader
// allocates with nothrow array new, so this test binary replaces that one operator to see the
// largest request.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "archive/datafile.h"
#include "support/archive_builder.h"

namespace {
size_t largestNothrowArray = 0;
}  // namespace

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (size > largestNothrowArray) {
        largestNothrowArray = size;
    }
    try {
        return ::operator new[](size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

namespace {

using Bytes = std::vector<uint8_t>;

void Put32(Bytes& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

TEST(HugeLength, NothingLargerThanTheFileIsAllocated) {
    // Positions in the one-entry archive "a" = "abc" (42 bytes): the entry's chunk length at 12,
    // the directory size at 8, the directory's chunk length at 23, the record's size at 27.
    const struct {
        const char* what;
        size_t at;
        uint32_t value;
    } cases[] = {
        {"directory chunk length", 23, 0xFFFFFFF0}, {"directory chunk length", 23, 0x7FFFFFFF},
        {"directory size", 8, 0xFFFFFFFF},          {"entry chunk length", 12, 0xFFFFFFFF},
        {"entry chunk length", 12, 0x7FFFFFFF},     {"entry size field", 27, 0xFFFFFFFF},
    };
    for (const auto& c : cases) {
        Bytes bytes = BuildTestArchive({{"a", BytesOf("abc"), 0}});
        Put32(bytes, c.at, c.value);
        const std::string path = WriteTestFile(bytes);
        largestNothrowArray = 0;
        Datafile datafile;
        if (datafile.Open(path.c_str(), 0)) {
            std::unique_ptr<uint8_t[]> data(datafile.Load("a"));
            EXPECT_EQ(data, nullptr) << c.what;
        }
        EXPECT_LE(largestNothrowArray, bytes.size()) << c.what << " " << c.value;
    }
}

}  // namespace
