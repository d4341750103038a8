// The replay in the window: the recorded commands replace the keyboard's, at the recorded pace.
#include "match/replay_watch.h"

#include <SDL.h>

#include "match/match_plan.h"
#include "match/match_recorder.h"
#include "match/replay_play.h"
#include "platform/clock.h"

namespace {

struct Watch {
    const Replay* replay = nullptr;
    int32_t game = 0;
    GameReplay played;
    // When the frame being played is due: the game's start plus the recorded times so far.
    uint32_t frameDueAt = 0;
    std::string divergence;
};

// Holds the frame until its recorded time has passed since the previous one, by the running sum,
// so that short waits that overshoot do not add up.
void WaitForFrame(Watch& watch, int32_t elapsedMs) {
    if (watch.played.frames == 1) {
        // StartGame set the frame clock when the game began.
        watch.frameDueAt = GameAssets::framePrev;
    }
    watch.frameDueAt += static_cast<uint32_t>(elapsedMs);
    while (static_cast<int32_t>(watch.frameDueAt - timeGetTime()) > 0) {
        SDL_Delay(1);
    }
}

}  // namespace

std::string WatchReplay(const Replay& replay) {
    Watch watch;
    watch.replay = &replay;
    MatchHooks hooks;
    hooks.gameStarts = [&watch](int32_t game) {
        watch.game = game;
        watch.played = StartGameReplay(watch.replay->games[static_cast<size_t>(game)]);
    };
    hooks.game.steer = [&watch](FrameCommand& command) {
        // Escape or a close request: the person watching leaves, as from a game.
        const bool left = command.aborted;
        FrameCommand recorded;
        if (!watch.divergence.empty() || !NextReplayCommand(watch.played, recorded)) {
            // What follows a divergence is no longer the match: it ends here.
            command = FrameCommand{};
            command.aborted = true;
            return;
        }
        WaitForFrame(watch, recorded.elapsedMs);
        command = recorded;
        command.aborted = recorded.aborted || left;
    };
    hooks.game.observe = [&watch](const FrameCommand&, const PlayerFields& fields) {
        if (!CheckReplayFrame(watch.played, fields, SteppedWinner(fields)) &&
            watch.divergence.empty()) {
            watch.divergence = DivergenceMessage(watch.game, watch.played.frames);
        }
    };
    PlayMatch(replay.settings, hooks);
    return watch.divergence;
}
