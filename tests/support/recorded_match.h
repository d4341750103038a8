// A match recorded without a window, for the replay tests and benchmarks: its games played through
// the match runner, headless, with every seat's command from a script and the runner recording.
#pragma once

#include <cstdint>
#include <functional>

#include "match/match_runner.h"
#include "match/replay_file.h"
#include "shell/ground/game_assets.h"

// A match through the runner from any feed (one that stops, or ends a game's time itself), every
// seat's command from the feed; `ended`, when given, sees the run as it ended and what RunMatch
// returned.
inline Replay RecordRulesMatch(
    const MatchSettings& settings, const MatchFeed& feed,
    const std::function<void(const MatchRun& run, MatchEnd end)>& ended = nullptr) {
    Replay replay{settings, GameAssets::blockFileHash, {}};
    SeatSources sources;
    sources.fill(SeatSource::keys);
    MatchRun run = StartMatchRun(settings, sources);
    run.recording = &replay;
    const MatchEnd end = RunMatch(run, feed, MatchView{});
    if (ended) {
        ended(run, end);
    }
    return replay;
}

// Each game's commands come from nextCommand(game, frame), frames from 0, until a field wins or a
// command aborts; a game without a winner ends the match, as in the game.
inline Replay RecordRulesMatch(
    const MatchSettings& settings,
    const std::function<FrameCommand(int32_t game, int64_t frame)>& nextCommand) {
    MatchFeed feed;
    feed.nextFrame = [&nextCommand](MatchRun& played, FrameCommand& command) {
        command = nextCommand(played.game, played.state.tick);
        return FeedAnswer::lastFrameOfPass;
    };
    return RecordRulesMatch(settings, feed);
}
