// A kept four-player match played again headless, as `vorlith-sim --replay` plays it: a
// ten-minute match is recorded through the game's recording hooks as a fast machine plays it (1
// to 3 ms a frame, every player's keys changing a few times a second, new games until the ten
// minutes are up), then replayed through the rules by the shared replay loop with every
// fingerprint checked. Prints the time played, the time the replay takes and their ratio (aim: at
// least 500 times faster), and the size of the match's replay file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>

#include "../tests/support/recorded_match.h"
#include "../tests/support/replay_fixtures.h"
#include "headless_start.h"
#include "match/replay_play.h"
#include "ratio_reporter.h"
#include "sim_assets.h"

namespace {

constexpr int32_t players = 4;
constexpr int64_t matchMs = 600 * 1000;

Replay match;
int64_t playedMs = 0;

void BM_ReplayFourPlayerMatch(benchmark::State& state) {
    for (auto _ : state) {
        const ReplayVerdict verdict = ReplayRules(match);
        if (!verdict.matched) {
            state.SkipWithError("the replay diverged");
        }
    }
}
BENCHMARK(BM_ReplayFourPlayerMatch)->Unit(benchmark::kSecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    if (!StartHeadlessBenchmark("replay_speed", &argc, argv)) {
        return 1;
    }
    MatchSettings plan;
    plan.players = players;
    plan.games = 9;
    plan.winBy = WinBy::Score;
    plan.seed = 7;
    plan.themes.assign(static_cast<size_t>(plan.games), 0);
    std::mt19937 random(7);
    FrameCommand previous;
    match = RecordRulesMatch(plan, [&random, &previous](int32_t, int64_t) {
        previous = NextSyntheticCommand(random, previous, players);
        playedMs += previous.elapsedMs;
        // The ten minutes are up: the players leave the game.
        previous.aborted = playedMs >= matchMs;
        return previous;
    });
    // Replayed as read back from its file, as the simulator reads it.
    const std::vector<uint8_t> file = EncodeReplay(match);
    const std::string problem = DecodeReplay(file.data(), file.size(), match);
    if (!problem.empty()) {
        std::fprintf(stderr, "replay_speed: %s\n", problem.c_str());
        return 1;
    }
    int64_t frames = 0;
    for (const ReplayGame& game : match.games) {
        frames += game.commands.frameCount;
    }
    std::printf(
        "a four-player match of %zu games, %.0f s played in %lld frames: a replay of %zu "
        "bytes\n",
        match.games.size(), playedMs / 1000.0, static_cast<long long>(frames),
        EncodeReplay(match).size());

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double replayNs = reporter.nanoseconds["BM_ReplayFourPlayerMatch"];
    if (replayNs > 0.0) {
        std::printf(
            "played %.1f s, replayed in %.2f s (processor time): %.0f times faster (aim: "
            "at least 500)\n",
            playedMs / 1000.0, replayNs / 1e9, playedMs * 1e6 / replayNs);
    }
    CloseSimAssets();
    benchmark::Shutdown();
    return 0;
}
