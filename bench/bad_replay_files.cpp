// What a bad replay file costs the reader before it says so: a FIFO and /dev/zero (never read), a
// sparse gigabyte of zeros (its magic) and one after a good header (its size), and the most a file
// can make it read: one at the size bound, read whole and its held keys copied before they are
// found wrong. Each reports the process's peak memory so far; the goal is a refusal at once and in
// far less than 50 MB, and no more than three times the bound for the file at the bound.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "match/replay_bytes.h"
#include "match/replay_file.h"

namespace {

std::string folder;

std::string PathOf(const char* name) {
    return folder + "/" + name;
}

// A good header of two players, one game played.
std::vector<uint8_t> Header() {
    std::vector<uint8_t> bytes(replayMagic, replayMagic + sizeof replayMagic);
    PutFixed(bytes, replayFormatVersion, 2);
    for (uint64_t field : {2, 0, 1, 0}) {
        PutFixed(bytes, field, 1);
    }
    PutFixed(bytes, 1, 4);
    PutFixed(bytes, 1, 8);
    PutFixed(bytes, 1, 1);
    return bytes;
}

// A file of `size` bytes: `head`, zeros (a hole that takes no room), `tail`.
void Write(const std::string& path, const std::vector<uint8_t>& head, off_t size,
           const std::vector<uint8_t>& tail = {}) {
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(head.data(), 1, head.size(), file);
    std::fseek(file, size - static_cast<off_t>(tail.size()), SEEK_SET);
    std::fwrite(tail.data(), 1, tail.size(), file);
    std::fclose(file);
    if (truncate(path.c_str(), size) != 0) {
        std::perror(path.c_str());
    }
}

void MakeFiles() {
    char pattern[] = "/tmp/vorlith-bad-replays-XXXXXX";
    folder = mkdtemp(pattern);
    mkfifo(PathOf("fifo").c_str(), 0600);
    Write(PathOf("zeros"), {}, off_t{1} << 30);
    Write(PathOf("huge"), Header(), off_t{1} << 30);
    // One game of one frame whose held keys (a run of one frame again and again) fill the file to
    // its bound: the varint of their length, theirs, the frame time's three bytes, two
    // fingerprints.
    std::vector<uint8_t> head = Header();
    head.insert(head.end(), {0, 0xFF, 0, 0, 1, 0});
    PutVarint(head, maxReplayFileBytes - head.size() - 4 - 3 - 16);
    std::vector<uint8_t> tail = {2, 0x80, 1};
    tail.resize(tail.size() + 16);
    Write(PathOf("bound"), head, static_cast<off_t>(maxReplayFileBytes), tail);
}

void Refuse(benchmark::State& state, const std::string& path) {
    std::string error;
    for (auto _ : state) {
        Replay replay;
        benchmark::DoNotOptimize(ReadReplayFile(path, replay, error));
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.SetLabel(error.substr(error.find(": ") + 2));
}

void BM_Fifo(benchmark::State& state) {
    Refuse(state, PathOf("fifo"));
}
BENCHMARK(BM_Fifo);

void BM_DevZero(benchmark::State& state) {
    Refuse(state, "/dev/zero");
}
BENCHMARK(BM_DevZero);

void BM_GigabyteOfZeros(benchmark::State& state) {
    Refuse(state, PathOf("zeros"));
}
BENCHMARK(BM_GigabyteOfZeros);

void BM_GigabyteAfterAGoodHeader(benchmark::State& state) {
    Refuse(state, PathOf("huge"));
}
BENCHMARK(BM_GigabyteAfterAGoodHeader);

// Last: the only one that takes memory.
void BM_FileAtTheBound(benchmark::State& state) {
    Refuse(state, PathOf("bound"));
}
BENCHMARK(BM_FileAtTheBound)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    MakeFiles();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::system(("rm -rf '" + folder + "'").c_str());
    return 0;
}
