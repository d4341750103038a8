// Pictures and sounds from archive entries whose chunks do not fit them: the PNG walk refuses a
// chunk running past the entry's end before the image library sees it, and any decoder reading
// past the end of a walked entry stops there instead of reading its own stale bytes forever.
#include "shell/ground/datafile_loaders.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <utility>
#include <vector>

#include "archive/datafile.h"
#include "shell/ground/game_assets.h"
#include "shell/ground/png_chunk_walk.h"
#include "support/archive_builder.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Append32(Bytes& out, uint32_t value, bool bigEndian) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (bigEndian ? 24 - 8 * i : 8 * i)));
    }
}

// PNG's CRC-32 over the chunk's type and data.
uint32_t Crc(Bytes::const_iterator begin, Bytes::const_iterator end) {
    uint32_t crc = 0xFFFFFFFFu;
    for (auto at = begin; at != end; ++at) {
        crc ^= *at;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// A chunk with its true CRC, whatever length it claims.
Bytes Chunk(const std::string& type, const Bytes& data, uint32_t length) {
    Bytes chunk;
    Append32(chunk, length, true);
    chunk.insert(chunk.end(), type.begin(), type.end());
    chunk.insert(chunk.end(), data.begin(), data.end());
    Append32(chunk, Crc(chunk.begin() + 4, chunk.end()), true);
    return chunk;
}

Bytes Chunk(const std::string& type, const Bytes& data) {
    return Chunk(type, data, static_cast<uint32_t>(data.size()));
}

Bytes Png(const std::vector<Bytes>& chunks) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const Bytes& chunk : chunks) {
        png.insert(png.end(), chunk.begin(), chunk.end());
    }
    return png;
}

// A 4 x 4 true-colour picture's header.
const Bytes header = {0, 0, 0, 4, 0, 0, 0, 4, 8, 2, 0, 0, 0};

struct WalkCase {
    std::string name;
    Bytes bytes;
    PngWalk walk;
};

std::vector<WalkCase> WalkCases() {
    Bytes cutHeader = Png({Chunk("IHDR", header)});
    cutHeader.resize(cutHeader.size() - 1);
    Bytes afterEnd = Png({Chunk("IHDR", header), Chunk("IEND", {})});
    afterEnd.push_back(7);
    Bytes lengthOnly = Png({});
    Append32(lengthOnly, 0, true);
    return {
        {"Empty", {}, PngWalk::notPng},
        {"NotASignature", Bytes(40, 'x'), PngWalk::notPng},
        {"SignatureAlone", Png({}), PngWalk::whole},
        {"UpToIend", Png({Chunk("IHDR", header), Chunk("IEND", {})}), PngWalk::whole},
        {"BytesAfterIendAreNotWalked", afterEnd, PngWalk::whole},
        {"WithoutIendExactlyToTheEnd", Png({Chunk("IHDR", header), Chunk("tEXt", {'a'})}),
         PngWalk::whole},
        {"ChunkDataPastTheEnd", Png({Chunk("IHDR", header), Chunk("sRGB", {0}, 10000000)}),
         PngWalk::chunkPastEnd},
        {"LengthNearFourGigabytes", Png({Chunk("sRGB", {0}, 0xFFFFFFF0u)}), PngWalk::chunkPastEnd},
        {"CrcCutShort", cutHeader, PngWalk::chunkPastEnd},
        {"LengthWithoutType", lengthOnly, PngWalk::chunkPastEnd},
    };
}

class PngWalkTest : public testing::TestWithParam<WalkCase> {};

TEST_P(PngWalkTest, ChunksMustLieInsideTheEntry) {
    const Bytes& bytes = GetParam().bytes;
    EXPECT_EQ(WalkPngChunks(bytes.data(), static_cast<uint32_t>(bytes.size())), GetParam().walk);
}

INSTANTIATE_TEST_SUITE_P(Pictures, PngWalkTest, testing::ValuesIn(WalkCases()),
                         [](const testing::TestParamInfo<WalkCase>& info) {
                             return info.param.name;
                         });

// The archive holding one entry as GameAssets::datafile for the lifetime of the object.
struct OneEntryArchive {
    explicit OneEntryArchive(const std::string& name, const Bytes& bytes) {
        GameAssets::datafile = new Datafile;
        EXPECT_TRUE(GameAssets::datafile->Open(WriteTestArchive({{name, bytes}}).c_str(), 0));
    }
    ~OneEntryArchive() {
        delete GameAssets::datafile;
        GameAssets::datafile = nullptr;
    }
};

// Runs load, failing the whole test program when it has not returned within seconds: a decoder
// that spins cannot be stopped from outside.
template <typename Load>
auto WithinSeconds(Load load) {
    auto result = std::async(std::launch::async, load);
    if (result.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << "the decoder hangs";
        std::_Exit(1);
    }
    return result.get();
}

TEST(DatafileImage, ChunkPastTheEndIsRefusedWithTheDecodersMessage) {
    OneEntryArchive archive("p.png", Png({Chunk("IHDR", header), Chunk("sRGB", {0}, 10000000)}));
    // The error text is read on the loading thread: SDL 2 keeps one for each thread.
    const auto [picture, error] = WithinSeconds([] {
        SDL_Surface* loaded = LoadDatafileImage("p.png");
        return std::make_pair(loaded, std::string(SDL_GetError()));
    });
    EXPECT_EQ(picture, nullptr);
    EXPECT_EQ(error, "Error reading the PNG file.");
}

TEST(DatafileImage, NotAPictureIsRefusedWithTheDecodersMessage) {
    OneEntryArchive archive("p.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    EXPECT_EQ(LoadDatafileImage("p.png"), nullptr);
    EXPECT_STREQ(SDL_GetError(), "Unsupported image format");
}

// A header and an ancillary chunk, then nothing: the walk lets it through, and the decoder reads on
// past the end for the image data.
TEST(DatafileImage, DecoderReadingPastTheEndStops) {
    OneEntryArchive archive("p.png", Png({Chunk("IHDR", header), Chunk("tEXt", {'a', 0, 'b'})}));
    EXPECT_EQ(WithinSeconds([] { return LoadDatafileImage("p.png"); }), nullptr);
}

// An AIFF sound whose only chunk ends the entry: the mixer's reader looks for the next chunk past
// the end.
TEST(DatafileSound, DecoderReadingPastTheEndStops) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
    ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024), 0);
    Bytes aiff = {'F', 'O', 'R', 'M'};
    Append32(aiff, 100, true);
    for (const char* part : {"AIFF", "XXXX"}) {
        aiff.insert(aiff.end(), part, part + 4);
    }
    Append32(aiff, 4, true);
    aiff.insert(aiff.end(), {'a', 'b', 'c', 'd'});
    OneEntryArchive archive("s.wav", aiff);
    EXPECT_EQ(WithinSeconds([] { return LoadDatafileSound("s.wav"); }), nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace
