// The screens' frame rate, headless: frames of the main menu, each drawn anew (as while its
// highlight moves; a menu held still draws nothing), and of a four-player game on piles that bots
// built in four minutes of play, each ended by the game's own PresentFrame at "60" and at
// "unlimited". For each, the share of one core the frames take (processor time over wall-clock
// time) and how evenly they are spaced (the standard deviation of the time from one frame's end to
// the next). The dummy video driver draws into memory, so "unlimited" takes a whole core here; in
// a real window part of a frame is the X server's.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "headless_start.h"
#include "platform/clock.h"
#include "play/advance_fields.h"
#include "play/match_state.h"
#include "play/player_field.h"
#include "shell/ground/datafile_loaders.h"
#include "shell/ground/frame_pacing.h"
#include "shell/ground/game_assets.h"
#include "shell/main_menu.h"
#include "sim_game.h"

namespace {

constexpr int32_t warmUpSeconds = 240;
// About four seconds of frames at 60 a second.
constexpr int64_t framesTimed = 240;

SimGame game;
SDL_Surface* title = nullptr;

const FrameRate rates[] = {FrameRate::Fps60, FrameRate::Unlimited};
const char* const rateNames[] = {"60", "unlimited"};

// Runs one frame a benchmark iteration at the argument's rate; the spacing of the frames' ends
// becomes the counters "sd_ms" and "mean_ms", and the processor share "core_%".
template <typename Frame>
void TimeFrames(benchmark::State& state, Frame frame) {
    GameAssets::settings.frameRate = rates[state.range(0)];
    state.SetLabel(rateNames[state.range(0)]);
    std::vector<double> spacingMs;
    spacingMs.reserve(static_cast<size_t>(framesTimed));
    int64_t previous = MonotonicMicroseconds();
    for (auto _ : state) {
        frame();
        const int64_t now = MonotonicMicroseconds();
        spacingMs.push_back(static_cast<double>(now - previous) / 1000.0);
        previous = now;
    }
    // The first frame's spacing holds the start of the pacing.
    spacingMs.erase(spacingMs.begin());
    double sum = 0.0;
    for (double ms : spacingMs) {
        sum += ms;
    }
    const double mean = sum / static_cast<double>(spacingMs.size());
    double squares = 0.0;
    for (double ms : spacingMs) {
        squares += (ms - mean) * (ms - mean);
    }
    state.counters["mean_ms"] = mean;
    state.counters["sd_ms"] = std::sqrt(squares / static_cast<double>(spacingMs.size()));
    GameAssets::settings.frameRate = FrameRate::Display;
}

void BM_MainMenuFrames(benchmark::State& state) {
    TimeFrames(state, [] {
        DrawMainMenu(MainMenu{}, title);
        PresentFrame(FrameKind::Menu);
    });
}
BENCHMARK(BM_MainMenuFrames)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(framesTimed)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// A frame of play as the game driver's: every field's rules with no key held, the fields shown and
// the frame ended by the pacing. The fields are held as they are, so every frame costs the same.
void BM_FourPlayerFrames(benchmark::State& state) {
    FrameCommand command;
    command.elapsedMs = simFrameMs;
    TimeFrames(state, [&command] {
        for (const auto& field : game.run.state.fields) {
            field->fallTimer = fallIntervalMs;
            for (const auto& block : field->pile.placedBlocks) {
                block->strength = block->initialStrength;
            }
        }
        benchmark::DoNotOptimize(StepMatchState(game.run.state, command));
        PresentFields(game.run.state.fields);
        SDL_SetClipRect(GameAssets::screen, nullptr);
        PresentFrame(FrameKind::Play);
    });
}
BENCHMARK(BM_FourPlayerFrames)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(framesTimed)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Keeps each run's share of one core (its processor time over its wall-clock time) and the spacing
// of its frames, for lines printed after the table.
class CoreShareReporter : public benchmark::ConsoleReporter {
  public:
    std::vector<std::string> lines;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto mean = run.counters.find("mean_ms");
            const auto sd = run.counters.find("sd_ms");
            if (run.real_accumulated_time <= 0.0 || mean == run.counters.end() ||
                sd == run.counters.end()) {
                continue;
            }
            const std::string name = run.benchmark_name();
            char line[200];
            std::snprintf(line, sizeof line,
                          "%s at %s: %.1f%% of a core, frames %.3f ms apart, sd %.3f ms",
                          name.substr(0, name.find('/')).c_str(), run.report_label.c_str(),
                          100.0 * run.cpu_accumulated_time / run.real_accumulated_time,
                          static_cast<double>(mean->second), static_cast<double>(sd->second));
            lines.push_back(line);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (!StartHeadlessBenchmark("frame_rate", &argc, argv)) {
        return 1;
    }
    title = LoadDatafileImage("vlt_text.png");
    if (!WarmUpBandGame(game, warmUpSeconds) || title == nullptr) {
        std::fprintf(stderr, "frame_rate: the warm-up game ended early or no title picture\n");
        return 1;
    }
    CoreShareReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const std::string& line : reporter.lines) {
        std::printf("%s\n", line.c_str());
    }
    game.run.state.fields.clear();
    SDL_FreeSurface(title);
    GameAssets::keyState = nullptr;
    CloseSimAssets();
    benchmark::Shutdown();
    return 0;
}
