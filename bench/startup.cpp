// Start-up to the first frame of the main menu, headless: the game's own start-up (window, archive,
// font, audio, random seed, blocks and graphics set), then the menu's title picture and one menu
// frame, and everything released again; beside it, the bare decoding of every picture of the
// archive with SDL_image from bytes already in memory, measured in the same run. Prints the ratio.
#include "shell/startup.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "archive/datafile.h"
#include "blocks/loaded_assets.h"
#include "ratio_reporter.h"
#include "shell/ground/datafile_loaders.h"
#include "shell/ground/frame_pacing.h"
#include "shell/ground/game_assets.h"
#include "shell/main_menu.h"

namespace {

void BM_StartUpToFirstMenuFrame(benchmark::State& state) {
    for (auto _ : state) {
        StartUp();
        SDL_Surface* title = LoadDatafileImage("vlt_text.png");
        DrawMainMenu(MainMenu{}, title);
        PresentScreen();
        state.PauseTiming();
        SDL_FreeSurface(title);
        ReleaseLoadedAssets();
        Mix_CloseAudio();
        SDL_Quit();
        GameAssets::screen = nullptr;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToFirstMenuFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Every picture of the archive, its stored bytes loaded before the timing starts.
std::vector<std::vector<uint8_t>> ArchivePictures() {
    std::vector<std::vector<uint8_t>> pictures;
    Datafile datafile;
    if (!datafile.Open("data.cfl", 0)) {
        return pictures;
    }
    for (const DatafileEntry* entry = datafile.entries; entry != nullptr; entry = entry->next) {
        const std::string name(entry->name, entry->nameLength);
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".png") != 0) {
            continue;
        }
        uint32_t size = 0;
        uint8_t* bytes = datafile.Load(name.c_str(), &size);
        if (bytes != nullptr) {
            pictures.emplace_back(bytes, bytes + size);
            delete[] bytes;
        }
    }
    datafile.Close();
    return pictures;
}

void BM_DecodeEveryArchivePicture(benchmark::State& state) {
    const auto pictures = ArchivePictures();
    for (auto _ : state) {
        for (const auto& bytes : pictures) {
            SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
            SDL_Surface* picture = IMG_Load_RW(stream, 1);
            benchmark::DoNotOptimize(picture);
            SDL_FreeSurface(picture);
        }
    }
    state.counters["pictures"] = static_cast<double>(pictures.size());
}
BENCHMARK(BM_DecodeEveryArchivePicture)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The game reads its archive and music from its working directory.
    if (chdir(VORLITH_RUN_DIR) != 0) {
        std::fprintf(stderr, "startup: no run directory %s\n", VORLITH_RUN_DIR);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double startUp = reporter.nanoseconds["BM_StartUpToFirstMenuFrame"];
    const double decode = reporter.nanoseconds["BM_DecodeEveryArchivePicture"];
    if (startUp > 0.0 && decode > 0.0) {
        std::printf(
            "start-up to the first menu frame / decoding every picture (processor time): %.2f "
            "(aim: at most 2)\n",
            startUp / decode);
    }
    benchmark::Shutdown();
    return 0;
}
