// The filter family, its registry and the two chunk pipelines.
#include "archive/resource_filter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "archive/chunk_pipeline.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Runs one filter straight from the registry, without the chunk pipeline. The id must be a
// registered one, as the pointer found is used unchecked. The filter allocates the result with
// new[] and the caller frees it; the result must be a new buffer even when the filter merely
// copies.
Bytes ApplyFilter(bool encode, uint32_t id, const Bytes& source) {
    CFLResourceFilter* filter = FindFilter(id);
    uint8_t* result = nullptr;
    int32_t length = -1;
    if (encode) {
        filter->Encode(source.data(), &result, static_cast<int32_t>(source.size()), &length);
    } else {
        filter->Decode(source.data(), &result, static_cast<int32_t>(source.size()), &length);
    }
    EXPECT_NE(result, nullptr);
    EXPECT_NE(result, source.data());
    Bytes out(result, result + length);
    delete[] result;
    return out;
}

// Decodes a chunk of the given bytes: (whether it decoded, the decoded bytes).
std::pair<bool, Bytes> Unpack(const Bytes& stored, uint32_t code) {
    // Works on a copy because the chunk points at bytes it could change, and the comparison below
    // proves that decoding leaves them alone.
    Bytes copy = stored;
    Chunk chunk{static_cast<uint32_t>(copy.size()), copy.data()};
    // Starts at an unlikely value so that a failed decode is seen to set the length to 0. Failure
    // is told by the null result, not by the length, because an empty chunk also has length 0.
    uint32_t length = 12345;
    std::unique_ptr<uint8_t[]> decoded(UnpackChunk(chunk, code, &length));
    EXPECT_EQ(copy, stored) << "the chunk's own bytes stay untouched";
    if (decoded == nullptr) {
        EXPECT_EQ(length, 0u);
        return {false, {}};
    }
    return {true, Bytes(decoded.get(), decoded.get() + length)};
}

TEST(ResourceFilter, RegistryReadsNoneThenDelta8) {
    std::vector<std::pair<uint32_t, std::string>> seen;
    ForEachFilter([&](uint32_t id, const char* description, const char* name) {
        seen.emplace_back(id, std::string(name) + "/" + description);
    });
    const std::vector<std::pair<uint32_t, std::string>> expected = {
        {0x00000000, "None/No compression"}, {0x00010000, "Delta8/8-bit delta encoding"}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(FindFilter(0x00010000)->setting, 1);
    // The lookup takes the whole id: 1 is not registered, although Delta8's id has a 1 in a higher
    // byte.
    EXPECT_EQ(FindFilter(0x00000001), nullptr);
}

TEST(ResourceFilter, NamesAndDescriptions) {
    const struct {
        uint32_t id;
        const char* name;
        const char* description;
    } cases[] = {
        {0x0000FFFF, "best", "Finds the best compressor by testing them all"},
        {0x00000000, "None", "No compression"},
        {0x00010000, "Delta8", "8-bit delta encoding"},
        {0x00000007, "Unknown", "Unknown"},
        {0x01000000, "Unknown", "Unknown"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(FilterName(c.id), c.name) << std::hex << c.id;
        EXPECT_STREQ(FilterDescription(c.id), c.description) << std::hex << c.id;
    }
}

TEST(ResourceFilter, SettingChangesOnlyTheNamedFilter) {
    SetFilterSetting(0x00010000, 7);
    SetFilterSetting(0x00000042, 9);  // no such filter: nothing happens
    ConfigureFilter(0x00010000, 3);   // the base's Configure does nothing
    ConfigureFilter(0x00000042, 3);
    EXPECT_EQ(FindFilter(0x00010000)->setting, 7);
    EXPECT_EQ(FindFilter(0x00000000)->setting, 1);
    // Settings live in the shared registry and outlast this test, so the starting value is put
    // back; the registry test expects 1.
    SetFilterSetting(0x00010000, 1);
}

TEST(ResourceFilter, Delta8EncodesDifferencesAndDecodesBack) {
    // The first byte is stored as it is and the others as the difference from the byte before:
    // 0x62 - 0x61 = 0x01. In the third case 0xFF - 0x00 = 0xFF and 0x01 - 0xFF = 0x02 modulo 256.
    // Decoding adds the differences up again.
    const struct {
        Bytes plain;
        Bytes encoded;
    } cases[] = {
        {{0x61, 0x62, 0x63}, {0x61, 0x01, 0x01}},
        {{0xFF, 0x00}, {0xFF, 0x01}},  // differences wrap around modulo 256
        {{0x00, 0xFF, 0x01}, {0x00, 0xFF, 0x02}},
        {{0x9C}, {0x9C}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ApplyFilter(true, 0x00010000, c.plain), c.encoded);
        EXPECT_EQ(ApplyFilter(false, 0x00010000, c.encoded), c.plain);
    }
}

TEST(ResourceFilter, NoneCopiesBothWays) {
    const Bytes data = {0x00, 0x80, 0xFF};
    EXPECT_EQ(ApplyFilter(true, 0, data), data);
    EXPECT_EQ(ApplyFilter(false, 0, data), data);
    EXPECT_EQ(ApplyFilter(true, 0, {}), Bytes{});
}

TEST(ChunkPipeline, UnpackAppliesTheFiltersTheCodeNames) {
    const Bytes stored = {0x61, 0x01, 0x01};
    // The low 16 bits of a code name the compressor, the next byte the pre-filter and the top byte
    // the post-filter. An unregistered filter in one of these places makes the decode fail, except
    // where the compressor falls back as noted.
    const struct {
        uint32_t code;
        bool decodes;
        Bytes result;
    } cases[] = {
        {0x00000000, true, stored},
        {0x00010000, true, {0x61, 0x62, 0x63}},
        {0x00000100, true, stored},  // no compressor 0x0100: falls back to 0x00
        {0x00010100, true, {0x61, 0x62, 0x63}},
        {0x00000042, false, {}},
        {0x0000FFFF, false, {}},
        {0x01000000, false, {}},  // no post-filter is registered
        {0x00020000, false, {}},  // nor a second pre-filter
    };
    for (const auto& c : cases) {
        const auto [decodes, result] = Unpack(stored, c.code);
        EXPECT_EQ(decodes, c.decodes) << std::hex << c.code;
        EXPECT_EQ(result, c.result) << std::hex << c.code;
    }
}

TEST(ChunkPipeline, UnpackOfAnEmptyChunkIsAnEmptyBuffer) {
    Chunk empty;
    uint32_t length = 1;
    std::unique_ptr<uint8_t[]> decoded(UnpackChunk(empty, 0x00010000, &length));
    EXPECT_NE(decoded, nullptr);
    EXPECT_EQ(length, 0u);
}

TEST(ChunkPipeline, PackBestSettlesOnNoneAndKeepsTheOtherBits) {
    // The last byte becomes 250 - 4 = 246 under delta encoding; the steps before it are all 1.
    const Bytes data = {1, 2, 3, 4, 250};
    const struct {
        uint32_t codeIn;
        uint32_t codeOut;
        Bytes stored;
    } cases[] = {
        {0x0000FFFF, 0x00000000, data},
        {0x0001FFFF, 0x00010000, {1, 1, 1, 1, 246}},
        {0x00010000, 0x00010000, {1, 1, 1, 1, 246}},
        {0x00000000, 0x00000000, data},
    };
    for (const auto& c : cases) {
        // PackChunk changes the code it is given: the "best" bits are replaced by the compressor
        // that was chosen. The changed code has to be stored with the chunk, since unpacking
        // refuses 0xFFFF.
        uint32_t code = c.codeIn;
        Chunk* chunk = PackChunk(data.data(), static_cast<int32_t>(data.size()), code);
        ASSERT_NE(chunk, nullptr) << std::hex << c.codeIn;
        EXPECT_EQ(code, c.codeOut) << std::hex << c.codeIn;
        EXPECT_EQ(Bytes(chunk->bytes, chunk->bytes + chunk->length), c.stored);
        EXPECT_EQ(Unpack(c.stored, code).second, data) << "packing round-trips";
        DeleteChunk(chunk);
    }
}

TEST(ChunkPipeline, PackFailsForUnregisteredFilters) {
    const Bytes data = {1, 2, 3};
    // Packing is stricter than unpacking: 0x0100 is refused here, though a chunk with that code
    // still decodes through the fallback. Asking for the best compressor does not excuse an
    // unregistered pre-filter or post-filter, as the last two codes show.
    for (uint32_t code : {0x00000042u, 0x00000100u, 0x01000000u, 0x0002FFFFu, 0x0100FFFFu}) {
        // A separate variable keeps the original code for the failure message, as PackChunk may
        // change its argument.
        uint32_t inOut = code;
        EXPECT_EQ(PackChunk(data.data(), 3, inOut), nullptr) << std::hex << code;
    }
}

}  // namespace
