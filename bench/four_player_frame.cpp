// One whole four-player frame (every field's step with its drawing, then the update of the whole
// screen) on piles that bots built in a minute and a half of play, beside a plain copy of one
// screen's bytes measured in the same run. Prints the frame as a multiple of the copy and the
// share of the four fields' rules (the same steps with drawing off) in the frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "play/player_field.h"
#include "shell/game_assets.h"
#include "sim_assets.h"
#include "sim_game.h"

namespace {

constexpr size_t screenBytes = 800 * 600 * 4;
constexpr int32_t warmUpMs = 90 * 1000;

SimGame* game = nullptr;

// Keeps every field as it is: the falling blocks hover and no block loses strength for good.
void HoldStill(SimGame& simGame) {
    for (const auto& field : simGame.fields) {
        field->fallTimer = fallIntervalMs;
        for (const auto& block : field->placedBlocks) {
            block->strength = block->initialStrength;
        }
    }
}

void BM_ScreenCopy(benchmark::State& state) {
    std::vector<unsigned char> from(screenBytes, 1);
    std::vector<unsigned char> to(screenBytes, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), screenBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * screenBytes);
}
BENCHMARK(BM_ScreenCopy)->Unit(benchmark::kMicrosecond);

void BM_FourPlayerFrame(benchmark::State& state) {
    for (auto _ : state) {
        HoldStill(*game);
        for (const auto& field : game->fields) {
            field->ReadControls();
            benchmark::DoNotOptimize(field->Step(simFrameMs));
        }
        SDL_UpdateRect(GameAssets::screen, 0, 0, 0, 0);
        SDL_SetClipRect(GameAssets::screen, nullptr);
    }
}
BENCHMARK(BM_FourPlayerFrame)->Unit(benchmark::kMicrosecond);

// The same four steps on a one-pixel screen, every field in quadrant 4: the clip rectangle is
// empty, so what is timed is the rules alone.
void BM_FourPlayerRules(benchmark::State& state) {
    SDL_Surface* realScreen = GameAssets::screen;
    SDL_Surface* blind = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, 0, 0, 0, 0);
    std::vector<int32_t> quadrants;
    for (const auto& field : game->fields) {
        quadrants.push_back(field->quadrant);
        field->quadrant = 4;
    }
    GameAssets::screen = blind;
    for (auto _ : state) {
        HoldStill(*game);
        for (const auto& field : game->fields) {
            field->ReadControls();
            benchmark::DoNotOptimize(field->Step(simFrameMs));
        }
    }
    GameAssets::screen = realScreen;
    for (size_t j = 0; j < game->fields.size(); ++j) {
        game->fields[j]->quadrant = quadrants[j];
    }
    SDL_FreeSurface(blind);
}
BENCHMARK(BM_FourPlayerRules)->Unit(benchmark::kMicrosecond);

// Prints as usual and keeps each benchmark's processor time per iteration for the ratios: on a
// shared machine it varies less than the wall-clock time.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> nanoseconds;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                nanoseconds[run.benchmark_name()] =
                    run.cpu_accumulated_time * 1e9 / static_cast<double>(run.iterations);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    benchmark::Initialize(&argc, argv);
    std::string error;
    if (!OpenSimAssets(VORLITH_RUN_DIR "/data.cfl", "", error)) {
        std::fprintf(stderr, "four_player_frame: %s\n", error.c_str());
        return 1;
    }
    SimGame simGame;
    SimOptions options;
    options.players = 4;
    options.seed = 11;
    StartSimGame(simGame, options);
    while (!simGame.ended && simGame.result.gameMs < warmUpMs) {
        PlaySimFrame(simGame);
    }
    if (simGame.ended) {
        std::fprintf(stderr, "four_player_frame: the warm-up game ended early\n");
        return 1;
    }
    game = &simGame;
    size_t blocks = 0;
    for (const auto& field : simGame.fields) {
        blocks += field->placedBlocks.size();
    }
    std::printf("four fields holding %zu placed blocks after %d s of play\n", blocks,
                warmUpMs / 1000);

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double copy = reporter.nanoseconds["BM_ScreenCopy"];
    const double frame = reporter.nanoseconds["BM_FourPlayerFrame"];
    const double rules = reporter.nanoseconds["BM_FourPlayerRules"];
    if (copy > 0.0 && frame > 0.0) {
        std::printf("frame / screen copy (processor time): %.1f (aim: at most 15)\n", frame / copy);
        std::printf("rules of four fields / frame: %.1f%% (aim: at most 5%%)\n",
                    100.0 * rules / frame);
    }
    game = nullptr;
    simGame.fields.clear();
    CloseSimAssets();
    benchmark::Shutdown();
    return 0;
}
