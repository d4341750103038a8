// Arbitrary bytes as a picture entry of an archive, decoded through the game's own loader and the
// real image library: nothing may crash, touch memory it does not own or hang (the per-input time
// limit). A picture whose header asks for more than a megapixel is skipped: the image library
// allocates the whole surface from the header alone, a matter of memory, not of the reading this
// fuzzer is for.
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "archive/archive_writer.h"
#include "archive/datafile.h"
#include "shell/ground/datafile_loaders.h"
#include "shell/ground/game_assets.h"
#include "shell/ground/png_chunk_walk.h"

namespace {

constexpr uint64_t maxPixels = 1u << 20;

// The header's width times its height, read where IHDR's fields lie in a picture.
bool AsksForTooManyPixels(const uint8_t* data, size_t size) {
    if (size < 24) {
        return false;
    }
    return static_cast<uint64_t>(PngUint32(data + 16)) * PngUint32(data + 20) > maxPixels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (AsksForTooManyPixels(data, size)) {
        return 0;
    }
    FILE* file = std::tmpfile();
    if (file == nullptr ||
        !WriteArchive(file, {{"picture.png", std::vector<uint8_t>(data, data + size)}}, 0)) {
        std::abort();
    }
    std::rewind(file);
    Datafile datafile;
    if (!datafile.OpenHandle(file)) {
        std::abort();
    }
    GameAssets::datafile = &datafile;
    SDL_Surface* picture = LoadDatafileImage("picture.png");
    GameAssets::datafile = nullptr;
    if (picture != nullptr) {
        SDL_FreeSurface(picture);
    }
    return 0;
}
