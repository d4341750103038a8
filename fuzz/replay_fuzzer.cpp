// Decodes arbitrary bytes as a replay file's head, as the list of replays reads it, and as the
// whole file; when they pass, reads every game's commands to the end as a replay would. Asserts
// only what the sanitizers see, that a replay that passed gives exactly the frames it promised, and
// that its head reads from its first bytes alone: no read outside a buffer, no undefined behaviour,
// no allocation the input cannot back, no run that makes the reading hang.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "match/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReplayHead head;
    const bool headRead = DecodeReplayHead(data, std::min(size, maxReplayHeadBytes), head).empty();
    Replay replay;
    if (!DecodeReplay(data, size, replay).empty()) {
        return 0;
    }
    if (!headRead || head.gamesPlayed != static_cast<int32_t>(replay.games.size())) {
        std::abort();
    }
    for (const ReplayGame& game : replay.games) {
        ReplayCursor cursor = StartCursor(game.commands);
        FrameCommand command;
        int64_t frames = 0;
        while (NextCommand(cursor, command)) {
            ++frames;
        }
        if (frames != game.commands.frameCount) {
            std::abort();
        }
    }
    return 0;
}
