// Arbitrary bytes as the block file: splitting, field reading and parsing must never crash, hang or
// touch memory they do not own, whatever the lines hold. Pictures come from a stand-in decoder
// (a small grey square, or nothing for names starting with 'x'), so only the reader is exercised.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "blocks/block_catalogue.h"
#include "blocks/block_file_lines.h"
#include "blocks/block_file_parser.h"
#include "blocks/block_pictures.h"
#include "shell/ground/game_assets.h"

namespace {

std::vector<OwnedSurface> breakOverlays;

SDL_Surface* MakeSquare(int size) {
    SDL_Surface* square =
        SDL_CreateRGBSurface(SDL_SWSURFACE, size, size, 24, 0xff0000, 0x00ff00, 0x0000ff, 0);
    SDL_FillRect(square, nullptr, SDL_MapRGB(square->format, 90, 90, 90));
    return square;
}

SDL_Surface* DecodeStandIn(const char* name) {
    if (name[0] == 'x') {
        SDL_SetError("couldn't load file (%s) from datafile", name);
        return nullptr;
    }
    return MakeSquare(24);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0 ||
        (GameAssets::screen = SDL_SetVideoMode(800, 600, 32, 0)) == nullptr) {
        std::abort();
    }
    for (int k = 0; k < 5; ++k) {
        const OwnedSurface square(MakeSquare(16));
        breakOverlays.emplace_back(SDL_DisplayFormatAlpha(square.get()));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<BlockFileLine> lines = SplitBlockFileLines(data, size);
    BlockCatalogue catalogue;
    ParseBlockFile(lines, breakOverlays, DecodeStandIn, catalogue);
    for (const std::unique_ptr<Block>& prototype : catalogue) {
        ReleaseBlockPictures(*prototype);
    }
    return 0;
}
