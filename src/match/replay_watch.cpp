// The replay in the window: the recorded commands replace the keyboard's, at the recorded pace.
#include "match/replay_watch.h"

#include <SDL.h>

#include "match/match_runner.h"
#include "match/replay_play.h"
#include "match/window_match.h"
#include "platform/clock.h"
#include "play/game_driver.h"
#include "shell/ground/frame_pacing.h"

namespace {

struct Watch {
    const Replay* replay = nullptr;
    GameReplay played;
    // When the frame being played is due: the game's start plus the recorded times so far.
    uint32_t frameDueAt = 0;
    std::string divergence;
};

// A wait longer than this shows the picture so far first: the first frame of a match has shown
// nothing yet.
constexpr int32_t longWaitMs = 100;

// Whether the person watching asked to leave since the frame began: Escape held or a request to
// close the window. Takes the pending events, so that the window is answered while a frame waits.
bool LeaveAsked() {
    bool closeRequested = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        closeRequested = closeRequested || event.type == SDL_QUIT;
    }
    return closeRequested || SDL_GetKeyState(nullptr)[SDLK_ESCAPE] != 0;
}

// Holds the frame until its recorded time has passed since the previous one, by the running sum,
// so that short waits that overshoot do not add up. The window's events are taken all the while;
// true when the person watching asked to leave, which ends the wait.
bool WaitForFrame(Watch& watch, int32_t elapsedMs) {
    if (watch.played.frames == 1) {
        // The game's start set the frame clock.
        watch.frameDueAt = GameAssets::framePrev;
    }
    watch.frameDueAt += static_cast<uint32_t>(elapsedMs);
    if (static_cast<int32_t>(watch.frameDueAt - timeGetTime()) > longWaitMs) {
        PresentScreen();
    }
    while (static_cast<int32_t>(watch.frameDueAt - timeGetTime()) > 0) {
        if (LeaveAsked()) {
            return true;
        }
        SDL_Delay(1);
    }
    return false;
}

// Every frame the window's input is read as in a game (Escape or a close request leaves), then the
// recorded command replaces it once its time has come.
MatchFeed WatchFeed(Watch& watch) {
    MatchFeed feed;
    feed.gameStarts = [&watch](MatchRun& run) {
        watch.played = StartGameReplay(watch.replay->games[static_cast<size_t>(run.game)]);
        return true;
    };
    feed.nextFrame = [&watch](MatchRun& run, FrameCommand& command) {
        // Escape or a close request: the person watching leaves, as from a game.
        const bool left = ReadFrameCommand(run.state.fields).aborted;
        FrameCommand recorded;
        if (!watch.divergence.empty() || !NextReplayCommand(watch.played, recorded)) {
            // What follows a divergence is no longer the match: it ends here.
            command = FrameCommand{};
            command.aborted = true;
            return FeedAnswer::lastFrameOfPass;
        }
        const bool leftWhileWaiting = WaitForFrame(watch, recorded.elapsedMs);
        command = recorded;
        command.aborted = recorded.aborted || left || leftWhileWaiting;
        return FeedAnswer::lastFrameOfPass;
    };
    feed.frameStepped = [&watch](MatchRun& run, const FrameCommand&) {
        if (!CheckReplayFrame(watch.played, run.state.fields, run.winner) &&
            watch.divergence.empty()) {
            watch.divergence = DivergenceMessage(run.game, watch.played.frames);
        }
        return watch.played.timedUp ? FrameVerdict::timeUp : FrameVerdict::goesOn;
    };
    return feed;
}

}  // namespace

std::string WatchReplay(const Replay& replay) {
    Watch watch;
    watch.replay = &replay;
    SeatSources sources;
    sources.fill(SeatSource::replay);
    MatchRun run = StartMatchRun(ReplayedSettings(replay), sources);
    RunMatch(run, WatchFeed(watch), WindowView());
    StopMusic();
    return watch.divergence;
}
