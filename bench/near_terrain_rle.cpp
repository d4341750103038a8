// Blitting a field's 400 x 300 window of the near terrain layer of each theme from the archive: as
// the loader keeps it (run-length encoded: clear runs skipped, opaque runs copied) against a copy
// that blends every pixel with its alpha. Before timing, the run prints whether both ways paint
// the same pixels.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "headless_start.h"
#include "shell/ground/game_assets.h"
#include "sim_assets.h"

namespace {

SDL_Surface* blendedCopies[themeCount] = {};

void BlitNearWindow(SDL_Surface* layer) {
    SDL_Rect from{264, 498, 400, 300};  // the near layer's window for the middle of the view
    SDL_Rect to{0, 0, 0, 0};
    SDL_UpperBlit(layer, &from, GameAssets::screen, &to);
}

// The near layer of a theme blended pixel by pixel; the loaded picture stays as it is.
SDL_Surface* BlendedCopy(SDL_Surface* layer) {
    SDL_Surface* copy = SDL_ConvertSurface(layer, layer->format, SDL_SWSURFACE);
    SDL_SetAlpha(copy, SDL_SRCALPHA, SDL_ALPHA_OPAQUE);
    return copy;
}

// The quadrant's pixels after blitting layer over a fixed background.
std::string PaintedQuadrant(SDL_Surface* layer) {
    SDL_FillRect(GameAssets::screen, nullptr, SDL_MapRGB(GameAssets::screen->format, 40, 90, 160));
    BlitNearWindow(layer);
    SDL_LockSurface(GameAssets::screen);
    std::string pixels;
    for (int y = 0; y < 300; ++y) {
        const char* row = static_cast<const char*>(GameAssets::screen->pixels) +
                          static_cast<size_t>(y) * GameAssets::screen->pitch;
        pixels.append(row, 400 * 4);
    }
    SDL_UnlockSurface(GameAssets::screen);
    return pixels;
}

void BM_NearLayerAsLoaded(benchmark::State& state) {
    SDL_Surface* layer = GameAssets::terrainP1[state.range(0)];
    for (auto _ : state) {
        BlitNearWindow(layer);
    }
}
BENCHMARK(BM_NearLayerAsLoaded)->DenseRange(0, themeCount - 1)->Unit(benchmark::kMicrosecond);

void BM_NearLayerBlended(benchmark::State& state) {
    SDL_Surface* layer = blendedCopies[state.range(0)];
    for (auto _ : state) {
        BlitNearWindow(layer);
    }
}
BENCHMARK(BM_NearLayerBlended)->DenseRange(0, themeCount - 1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (!StartHeadlessBenchmark("near_terrain_rle", &argc, argv)) {
        return 1;
    }
    for (ThemeIndex theme = 0; theme < themeCount; ++theme) {
        blendedCopies[theme] = BlendedCopy(GameAssets::terrainP1[theme]);
        const bool same =
            PaintedQuadrant(GameAssets::terrainP1[theme]) == PaintedQuadrant(blendedCopies[theme]);
        std::printf("theme %d: run-length blit paints %s pixels\n", theme,
                    same ? "the same" : "different");
    }
    benchmark::RunSpecifiedBenchmarks();
    for (SDL_Surface*& copy : blendedCopies) {
        SDL_FreeSurface(copy);
        copy = nullptr;
    }
    CloseSimAssets();
    benchmark::Shutdown();
    return 0;
}
