// One whole four-player frame (every field's rules and presentation, then the update of the whole
// screen) on piles that bots built in one and a half and in four minutes of play, beside a plain
// copy of one screen's bytes measured in the same run. Prints the frame as a multiple of the copy,
// the share of the four fields' rules phases in the frame and what recording the match adds to
// it; a hard computer's choice of a landing on the fullest of those piles; and what the late
// game's whole state costs to copy and a copy to step 100 frames.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "headless_start.h"
#include "match/match_recorder.h"
#include "match/match_runner.h"
#include "play/advance_fields.h"
#include "play/computer_player.h"
#include "play/match_state.h"
#include "play/player_field.h"
#include "ratio_reporter.h"
#include "shell/ground/game_assets.h"
#include "sim_assets.h"
#include "sim_game.h"

namespace {

constexpr size_t screenBytes = 800 * 600 * 4;
// Seconds of play before the frames are timed; the benchmarks' argument.
constexpr int32_t warmUpSeconds[] = {90, 240};

SimGame games[2];

SimGame& GameAfter(int64_t seconds) {
    return games[seconds == warmUpSeconds[0] ? 0 : 1];
}

// Keeps every field as it is: the falling blocks hover and no block loses strength for good.
void HoldStill(SimGame& simGame) {
    for (const auto& field : simGame.run.state.fields) {
        field->fallTimer = fallIntervalMs;
        for (const auto& block : field->pile.placedBlocks) {
            block->strength = block->initialStrength;
        }
    }
}

// A frame of simFrameMs in which no key is held.
FrameCommand Stillness() {
    FrameCommand command;
    command.elapsedMs = simFrameMs;
    return command;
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
    SimGame* game = &GameAfter(state.range(0));
    const FrameCommand command = Stillness();
    for (auto _ : state) {
        HoldStill(*game);
        benchmark::DoNotOptimize(StepMatchState(game->run.state, command));
        PresentFields(game->run.state.fields);
        SDL_UpdateRect(GameAssets::screen, 0, 0, 0, 0);
        SDL_SetClipRect(GameAssets::screen, nullptr);
    }
}
BENCHMARK(BM_FourPlayerFrame)
    ->Arg(warmUpSeconds[0])
    ->Arg(warmUpSeconds[1])
    ->Unit(benchmark::kMicrosecond);

// The same four fields' rules phases alone.
void BM_FourPlayerRules(benchmark::State& state) {
    SimGame* game = &GameAfter(state.range(0));
    const FrameCommand command = Stillness();
    for (auto _ : state) {
        HoldStill(*game);
        benchmark::DoNotOptimize(StepMatchState(game->run.state, command));
    }
}
BENCHMARK(BM_FourPlayerRules)
    ->Arg(warmUpSeconds[0])
    ->Arg(warmUpSeconds[1])
    ->Unit(benchmark::kMicrosecond);

// A hard computer's choice for the falling block of the field with the most placed blocks: its
// dearest kind of frame, on the widest piles these games build.
void BM_HardComputerChoice(benchmark::State& state) {
    SimGame* game = &GameAfter(state.range(0));
    const PlayerField* fullest = game->run.state.fields.front().get();
    for (const auto& field : game->run.state.fields) {
        if (field->pile.placedBlocks.size() > fullest->pile.placedBlocks.size()) {
            fullest = field.get();
        }
    }
    ComputerPlayer computer = MakeComputerPlayer(ComputerStrength::Hard, 11, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ChooseComputerTarget(computer, *fullest));
    }
    state.counters["blocks"] = static_cast<double>(fullest->pile.placedBlocks.size());
}
BENCHMARK(BM_HardComputerChoice)
    ->Arg(warmUpSeconds[0])
    ->Arg(warmUpSeconds[1])
    ->Unit(benchmark::kMicrosecond);

// What recording a match adds to the same frame: the recording hooks watching it, as they watch
// every frame of a game (the command kept; every thousandth frame the four fields' fingerprints).
// The keys and frame times change as in play, so the command streams grow as they do in a game.
void BM_FourPlayerRecording(benchmark::State& state) {
    SimGame* game = &GameAfter(state.range(0));
    Replay replay;
    replay.settings.players = 4;
    replay.settings.themes = {0};
    replay.games.emplace_back();
    FrameCommand command = Stillness();
    int64_t frame = 0;
    for (auto _ : state) {
        command.elapsedMs = 1 + static_cast<int32_t>(frame % 3);
        const auto player = static_cast<size_t>(frame / 7 % 4);
        command.controls[player].leftHeld = frame / 113 % 3 == 1;
        command.controls[player].rightHeld = frame / 113 % 3 == 2;
        RecordFrame(replay, command, game->run.state.fields, -1);
        ++frame;
    }
}
BENCHMARK(BM_FourPlayerRecording)->Arg(warmUpSeconds[1])->Unit(benchmark::kMicrosecond);

// Copying the whole state of the late game: four fields with their piles, the draws, the tick.
void BM_CopyMatchState(benchmark::State& state) {
    const MatchState& played = GameAfter(state.range(0)).run.state;
    for (auto _ : state) {
        MatchState copy = played;
        benchmark::DoNotOptimize(copy.fields.data());
    }
}
BENCHMARK(BM_CopyMatchState)->Arg(warmUpSeconds[1])->Unit(benchmark::kMicrosecond);

// Stepping a fresh copy of that state 100 frames of 16 ms with no key held, as a machine running
// its own field ahead or a replay seeking from a kept state would (the copy is made untimed).
void BM_StepCopy100Frames(benchmark::State& state) {
    const MatchState& played = GameAfter(state.range(0)).run.state;
    FrameCommand command;
    command.elapsedMs = simFrameMs;
    for (auto _ : state) {
        state.PauseTiming();
        MatchState copy = played;
        state.ResumeTiming();
        for (int32_t frame = 0; frame < 100; ++frame) {
            benchmark::DoNotOptimize(StepMatchState(copy, command));
        }
        state.PauseTiming();
        copy = MatchState();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StepCopy100Frames)->Arg(warmUpSeconds[1])->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (!StartHeadlessBenchmark("four_player_frame", &argc, argv)) {
        return 1;
    }
    for (int32_t i = 0; i < 2; ++i) {
        if (!WarmUpBandGame(games[i], warmUpSeconds[i])) {
            std::fprintf(stderr, "four_player_frame: the warm-up game ended early\n");
            return 1;
        }
        size_t blocks = 0;
        for (const auto& field : games[i].run.state.fields) {
            blocks += field->pile.placedBlocks.size();
        }
        std::printf("after %d s of play the four fields hold %zu placed blocks\n", warmUpSeconds[i],
                    blocks);
    }

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double copy = reporter.nanoseconds["BM_ScreenCopy"];
    for (int32_t seconds : warmUpSeconds) {
        const std::string suffix = "/" + std::to_string(seconds);
        const double frame = reporter.nanoseconds["BM_FourPlayerFrame" + suffix];
        const double rules = reporter.nanoseconds["BM_FourPlayerRules" + suffix];
        if (copy > 0.0 && frame > 0.0) {
            std::printf(
                "after %d s: frame / screen copy (processor time) %.1f (aim: at most 8), "
                "rules of four fields / frame %.1f%% (aim: at most 5%%)\n",
                seconds, frame / copy, 100.0 * rules / frame);
        }
    }
    const std::string late = "/" + std::to_string(warmUpSeconds[1]);
    const double copyState = reporter.nanoseconds["BM_CopyMatchState" + late];
    const double stepCopy = reporter.nanoseconds["BM_StepCopy100Frames" + late];
    if (copyState > 0.0 && stepCopy > 0.0) {
        std::printf(
            "after %d s: copying the match state %.1f us, stepping a copy 100 frames %.1f us\n",
            warmUpSeconds[1], copyState / 1000.0, stepCopy / 1000.0);
    }
    const double recording = reporter.nanoseconds["BM_FourPlayerRecording" + late];
    const double lateFrame = reporter.nanoseconds["BM_FourPlayerFrame" + late];
    if (recording > 0.0 && lateFrame > 0.0) {
        std::printf("after %d s: recording / frame %.3f%% (aim: under 1%%)\n", warmUpSeconds[1],
                    100.0 * recording / lateFrame);
    }
    for (SimGame& game : games) {
        game.run.state.fields.clear();
    }
    GameAssets::keyState = nullptr;
    CloseSimAssets();
    benchmark::Shutdown();
    return 0;
}
