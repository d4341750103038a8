// Decodes arbitrary bytes as a replay file and, when they pass, reads every game's commands to the
// end as a replay would. Asserts only what the sanitizers see and that a replay that passed gives
// exactly the frames it promised: no read outside a buffer, no undefined behaviour, no allocation
// the input cannot back, no run that makes the reading hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "match/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Replay replay;
    if (!DecodeReplay(data, size, replay).empty()) {
        return 0;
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
