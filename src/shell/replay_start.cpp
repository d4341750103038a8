// Start-up and shutdown around a replay shown in the window.
#include "shell/replay_start.h"

#include <cstdio>
#include <cstdlib>

#include "match/replay_file.h"
#include "match/replay_watch.h"
#include "shell/ground/game_assets.h"
#include "shell/startup.h"

namespace {

// A replay run goes through read, start-up, block file check and watching, and a failed step ends
// in FailWith. Its exit still runs the handlers StartUp registered.
[[noreturn]] void FailWith(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    std::exit(1);
}

}  // namespace

void RunReplay(const std::string& path, DisplayChoice display) {
    Replay replay;
    std::string error;
    if (!ReadReplayFile(path, replay, error)) {
        FailWith(error);
    }
    StartUp(display);
    // The check waits for StartUp, which loads the block catalogue, whereas the replay file is
    // read before it.
    if (!CheckReplayBlockFile(replay, GameAssets::blockFileHash, path, error)) {
        FailWith(error);
    }
    const std::string divergence = WatchReplay(replay);
    if (!divergence.empty()) {
        FailWith(path + ": " + divergence);
    }
    ShutDown();
}
