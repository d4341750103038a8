// The cost of keeping a replay, on a synthetic ten-minute four-player match as a fast machine plays
// it (1 to 3 ms a frame, every player's keys changing a few times a second): recording one frame's
// command, which the game does every frame, beside a frame of 1 ms; encoding the match into its
// file when it ends; reading it back command by command. Prints the file's size and the share of a
// 1 ms frame that recording takes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <vector>

#include "../tests/support/replay_fixtures.h"
#include "match/replay_file.h"
#include "ratio_reporter.h"

namespace {

constexpr int32_t players = 4;
constexpr int64_t matchSeconds = 600;
constexpr double frameNanoseconds = 1e6;

Replay match;
std::vector<FrameCommand> commands;

void BM_RecordFrame(benchmark::State& state) {
    ReplayCommands recorded;
    size_t next = 0;
    for (auto _ : state) {
        RecordCommand(recorded, commands[next]);
        if (++next == commands.size()) {
            next = 0;
            state.PauseTiming();
            recorded = ReplayCommands{};
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(recorded.keyRuns.data());
}
BENCHMARK(BM_RecordFrame);

void BM_EncodeMatch(benchmark::State& state) {
    size_t size = 0;
    for (auto _ : state) {
        const std::vector<uint8_t> bytes = EncodeReplay(match);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_EncodeMatch)->Unit(benchmark::kMillisecond);

void BM_ReadMatch(benchmark::State& state) {
    const std::vector<uint8_t> bytes = EncodeReplay(match);
    for (auto _ : state) {
        Replay read;
        DecodeReplay(bytes.data(), bytes.size(), read);
        ReplayCursor cursor = StartCursor(read.games[0].commands);
        FrameCommand command;
        while (NextCommand(cursor, command)) {
            benchmark::DoNotOptimize(command);
        }
    }
}
BENCHMARK(BM_ReadMatch)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    match = SyntheticMatch(42, players, 1, matchSeconds);
    std::mt19937 random(42);
    FrameCommand command;
    for (int64_t ms = 0; ms < matchSeconds * 1000; ms += command.elapsedMs) {
        command = NextSyntheticCommand(random, command, players);
        commands.push_back(command);
    }
    const size_t size = EncodeReplay(match).size();
    const int64_t frames = match.games[0].commands.frameCount;
    std::printf(
        "a ten-minute four-player match: %lld frames, a replay of %zu bytes (%.2f bytes a "
        "frame; aim: well under a megabyte)\n",
        static_cast<long long>(frames), size,
        static_cast<double>(size) / static_cast<double>(frames));

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double record = reporter.nanoseconds["BM_RecordFrame"];
    if (record > 0.0) {
        std::printf("recording a frame / a 1 ms frame (processor time) %.4f%% (aim: under 1%%)\n",
                    100.0 * record / frameNanoseconds);
    }
    benchmark::Shutdown();
    return 0;
}
