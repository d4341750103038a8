// Opening the list of replays with the hundred the store keeps, each a ten-minute four-player match
// (synthetic, as a fast machine records it), written as the game writes them: every file's head
// and summary read and the first screen's lines made, as "Replays" does when it opens. Beside it,
// reading each file whole, which the list does not do. Prints the time to open the list (aim: well
// under a second) with the files in the page cache, as after the matches that wrote them, and with
// their pages dropped first, as after a restart.
#include "match/replay_list.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../tests/support/replay_fixtures.h"
#include "match/replay_store.h"

namespace {

std::string folder;

size_t OpenList() {
    ReplayList list;
    list.entries = LoadReplayList(folder);
    return ReplayListLines(list, folder).size() + list.entries.size();
}

void BM_OpenListOfHundredReplays(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(OpenList());
    }
}
BENCHMARK(BM_OpenListOfHundredReplays)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadHundredReplaysWhole(benchmark::State& state) {
    for (auto _ : state) {
        for (const StoredReplay& stored : StoredReplays(folder)) {
            Replay replay;
            std::string error;
            benchmark::DoNotOptimize(ReadReplayFile(folder + "/" + stored.name, replay, error));
        }
    }
}
BENCHMARK(BM_ReadHundredReplaysWhole)->Unit(benchmark::kMillisecond)->UseRealTime();

// Asks the kernel to drop the replays' pages from its cache.
void DropCachedPages() {
    for (const StoredReplay& stored : StoredReplays(folder)) {
        const int file = ::open((folder + "/" + stored.name).c_str(), O_RDONLY);
        if (file >= 0) {
            ::fdatasync(file);
            ::posix_fadvise(file, 0, 0, POSIX_FADV_DONTNEED);
            ::close(file);
        }
    }
}

// The median wall-clock time of opening the list, in ms; `cold`: with the pages dropped before
// each time.
double MedianOpenMs(bool cold) {
    std::vector<double> times;
    for (int32_t run = 0; run < 9; ++run) {
        if (cold) {
            DropCachedPages();
        }
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(OpenList());
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    char folderTemplate[] = "/tmp/vorlith-replay-list-XXXXXX";
    if (mkdtemp(folderTemplate) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    folder = folderTemplate;
    const Replay match = SyntheticMatch(42, 4, 3, 600);
    size_t bytes = 0;
    for (size_t i = 0; i < keptReplays; ++i) {
        char stem[32];
        std::snprintf(stem, sizeof stem, "2026-01-01_00-%02zu-%02zu", i / 60, i % 60);
        std::string path;
        std::string error;
        if (!WriteReplayInto(folder, stem, match, path, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        bytes += EncodeReplay(match).size();
    }
    std::printf("%zu replays of a ten-minute four-player match, %zu bytes in all\n", keptReplays,
                bytes);
    benchmark::RunSpecifiedBenchmarks();
    std::printf(
        "opening the list of %zu replays (wall clock, median of 9): %.2f ms cached, %.2f "
        "ms with their pages dropped (aim: well under a second)\n",
        keptReplays, MedianOpenMs(false), MedianOpenMs(true));
    benchmark::Shutdown();
    std::system(("rm -rf '" + folder + "'").c_str());
    return 0;
}
