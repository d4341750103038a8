// A match recorded without a window, for the replay tests and benchmarks: its games played through
// the match runner, headless, with every seat's command from a script and the runner recording.
#pragma once

#include <cstdint>
#include <functional>

#include "match/match_runner.h"
#include "match/replay_file.h"
#include "shell/ground/game_assets.h"

// Each game's commands come from nextCommand(game, frame), frames from 0, until a field wins or a
// command aborts; a game without a winner ends the match, as in the game.
inline Replay RecordRulesMatch(
    const MatchSettings& settings,
    const std::function<FrameCommand(int32_t game, int64_t frame)>& nextCommand) {
    Replay replay{settings, GameAssets::blockFileHash, {}, {}};
    SeatSources sources;
    sources.fill(SeatSource::keys);
    MatchRun run = StartMatchRun(settings, sources);
    run.recording = &replay;
    MatchFeed feed;
    feed.nextFrame = [&nextCommand](MatchRun& played, FrameCommand& command) {
        command = nextCommand(played.game, played.state.tick);
        return FeedAnswer::lastFrameOfPass;
    };
    RunMatch(run, feed, MatchView{});
    return replay;
}
