// Seeking in a kept match and watching it fast: a ten-minute match of four normal computers (a new
// game after each won) is recorded through the match runner as a fast machine plays it (1 to 3 ms
// a frame), then each game is sought in as the replay's Left and Right do: 10 s forward at a time
// as it is first played through (each jump steps its 10 s), then 10 s back at a time from its end
// (each restores a copy and steps at most the time between two copies), then jumps of 10 s either
// way at random. Prints the worst and the median jump of each kind (aim: the worst under 50 ms),
// the copies kept and what they take. Then the frame at x8 in the longest game as the window shows
// it on a 60 Hz display: the frames of 8 x 16.7 ms of the game stepped and the fields and the
// watching line drawn (the window's present itself aside).
#include "match/replay_seek.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "headless_start.h"
#include "match/match_runner.h"
#include "match/replay_watch.h"
#include "play/player_field.h"
#include "sim_assets.h"

namespace {

constexpr int64_t gameMs = 600 * 1000;
constexpr int64_t jumpMs = 10000;
// The game's time a frame shown at x8 on a 60 Hz display holds.
constexpr int64_t x8FrameMs = 8 * 1000 / 60;

Replay match;
// Each game's state at its start.
std::vector<MatchState> starts;

// A match of four normal computers, a new game after each won, until ten minutes were played.
void RecordMatch() {
    MatchSettings settings;
    settings.players = 4;
    settings.games = maxGames;
    settings.seed = 29;
    settings.themes.assign(maxGames, 0);
    settings.seats.fill(SeatKind::ComputerNormal);
    match = Replay{settings, GameAssets::blockFileHash, {}, {}};
    MatchRun run = StartMatchRun(settings, LocalSeatSources(settings));
    run.recording = &match;
    std::mt19937 random(29);
    int64_t playedMs = 0;
    MatchFeed feed;
    feed.nextFrame = [&random, &playedMs](MatchRun& played, FrameCommand& command) {
        command = FrameCommand{};
        command.elapsedMs = std::uniform_int_distribution<int32_t>(1, 3)(random);
        playedMs += command.elapsedMs;
        SteerComputers(played, command);
        // The ten minutes are up: the players leave the game.
        command.aborted = playedMs >= gameMs;
        return FeedAnswer::lastFrameOfPass;
    };
    MatchView view;
    view.gameStarts = [](const MatchRun& played) { starts.push_back(played.state); };
    RunMatch(run, feed, view);
    // Sought in as read back from its file, its commands sealed.
    const std::vector<uint8_t> file = EncodeReplay(match);
    const std::string problem = DecodeReplay(file.data(), file.size(), match);
    if (!problem.empty()) {
        std::fprintf(stderr, "replay_seek: %s\n", problem.c_str());
    }
}

// The process's peak memory so far, in KiB.
long PeakKib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double Ms(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

struct Jumps {
    std::vector<double> ms;
    void Report(const char* what) {
        std::sort(ms.begin(), ms.end());
        std::printf("%-44s %4zu jumps, median %6.2f ms, worst %6.2f ms\n", what, ms.size(),
                    ms[ms.size() / 2], ms.back());
    }
};

// Times one seek to the time.
double TimedSeek(ReplaySeeker& seeker, MatchState& state, int64_t ms) {
    const auto before = std::chrono::steady_clock::now();
    if (!SeekToTime(seeker, state, ms)) {
        std::fprintf(stderr, "replay_seek: the replay diverged\n");
    }
    return Ms(std::chrono::steady_clock::now() - before);
}

void ReportJumps() {
    Jumps forward;
    Jumps back;
    Jumps random;
    std::mt19937 generator(7);
    size_t copies = 0;
    long copiesKib = 0;
    int64_t frames = 0;
    for (size_t g = 0; g < match.games.size(); ++g) {
        const ReplayGame& game = match.games[g];
        const int64_t lengthMs = CommandsLengthMs(game.commands);
        frames += game.commands.frameCount;
        MatchState state = starts[g];
        ReplaySeeker seeker = StartReplaySeeker(game, state);
        const long before = PeakKib();
        while (seeker.place.elapsedMs + jumpMs < lengthMs) {
            forward.ms.push_back(TimedSeek(seeker, state, seeker.place.elapsedMs + jumpMs));
        }
        copies = std::max(copies, seeker.copies.size());
        copiesKib = std::max(copiesKib, PeakKib() - before);
        while (seeker.place.elapsedMs >= jumpMs) {
            back.ms.push_back(TimedSeek(seeker, state, seeker.place.elapsedMs - jumpMs));
        }
        for (int32_t jump = 0; lengthMs > 2 * jumpMs && jump < 50; ++jump) {
            const bool ahead = std::bernoulli_distribution(0.5)(generator);
            const int64_t to = std::clamp<int64_t>(
                seeker.place.elapsedMs + (ahead ? jumpMs : -jumpMs), 0, lengthMs - jumpMs);
            random.ms.push_back(TimedSeek(seeker, state, to));
        }
    }
    std::printf(
        "a ten-minute match of four normal computers: %zu games, %lld frames; at most %zu copies "
        "of a game's state, some %ld KiB\n",
        match.games.size(), static_cast<long long>(frames), copies, copiesKib);
    forward.Report("10 s forward, each game first played through:");
    back.Report("10 s back from each game's end:");
    random.Report("10 s either way at random:");
    const double worst = std::max({forward.ms.back(), back.ms.back(), random.ms.back()});
    std::printf("the worst 10 s jump: %.2f ms (aim: under 50 ms)\n", worst);
}

// One frame at x8: its game time stepped from the middle of the game, every field drawn and the
// watching line over them.
void BM_FrameAtX8(benchmark::State& benchState) {
    // The match's longest game.
    size_t longest = 0;
    for (size_t g = 0; g < match.games.size(); ++g) {
        if (match.games[g].commands.frameCount > match.games[longest].commands.frameCount) {
            longest = g;
        }
    }
    const ReplayGame& game = match.games[longest];
    MatchState state = starts[longest];
    ReplaySeeker seeker = StartReplaySeeker(game, state);
    const int64_t lengthMs = CommandsLengthMs(game.commands);
    SeekToTime(seeker, state, lengthMs / 2);
    for (auto _ : benchState) {
        if (seeker.place.elapsedMs + x8FrameMs >= lengthMs) {
            SeekToTime(seeker, state, lengthMs / 2);
        }
        SeekToTime(seeker, state, seeker.place.elapsedMs + x8FrameMs);
        PresentFields(state.fields);
        DrawWatchingLine(WatchingLineParts(1, 1, seeker.place.elapsedMs, lengthMs, watchSpeeds - 1),
                         state.fields.size());
    }
}
BENCHMARK(BM_FrameAtX8)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!StartHeadlessBenchmark("replay_seek", &argc, argv)) {
        return 1;
    }
    RecordMatch();
    ReportJumps();
    benchmark::RunSpecifiedBenchmarks();
    std::printf("a frame at x8 holds %lld ms of the game (a 60 Hz display's frame, 16.7 ms)\n",
                static_cast<long long>(x8FrameMs));
    CloseSimAssets();
    benchmark::Shutdown();
    return 0;
}
