// Blitting a field's 400 x 300 window of a far terrain layer: the converted picture blended with
// its all-opaque alpha channel, against the same picture once DropAlphaIfOpaque has cleared it.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "blocks/graphics_set.h"
#include "shell/ground/game_assets.h"

namespace {

// An opaque far layer of the game's size, in the display format with alpha.
SDL_Surface* MakeFarLayer() {
    SDL_Surface* raw = SDL_CreateRGBSurface(SDL_SWSURFACE, 480, 648, 32, 0x000000ff, 0x0000ff00,
                                            0x00ff0000, 0xff000000);
    for (int y = 0; y < raw->h; ++y) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(raw->pixels) + y * raw->pitch);
        for (int x = 0; x < raw->w; ++x) {
            row[x] = SDL_MapRGBA(raw->format, static_cast<Uint8>(x), static_cast<Uint8>(y),
                                 static_cast<Uint8>(x ^ y), 255);
        }
    }
    SDL_Surface* converted = SDL_DisplayFormatAlpha(raw);
    SDL_FreeSurface(raw);
    return converted;
}

void BlitWindow(benchmark::State& state, bool dropAlpha) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SDL_Init(SDL_INIT_VIDEO);
    GameAssets::screen = SDL_SetVideoMode(800, 600, 32, 0);
    SDL_Surface* layer = MakeFarLayer();
    if (dropAlpha) {
        DropAlphaIfOpaque(layer);
    }
    for (auto _ : state) {
        SDL_Rect window = {40, 100, 400, 300};
        SDL_Rect corner = {400, 300, 0, 0};
        SDL_BlitSurface(layer, &window, GameAssets::screen, &corner);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(layer);
    SDL_Quit();
    GameAssets::screen = nullptr;
}

void BM_FarLayerWithAlpha(benchmark::State& state) {
    BlitWindow(state, false);
}
void BM_FarLayerOpaque(benchmark::State& state) {
    BlitWindow(state, true);
}

BENCHMARK(BM_FarLayerWithAlpha)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FarLayerOpaque)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
