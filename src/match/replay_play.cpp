// Feeding a replay's commands to the match runner and checking the piles' fingerprints, headless
// here and in the game's window (replay_watch.cpp).
#include "match/replay_play.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "match/match_recorder.h"
#include "play/player_field.h"

namespace {

// Sets the flag and returns false in one step, so a check can end with "return Diverge(replay)".
// The flag stays set: from then on NextReplayCommand and CheckReplayFrame both answer false, and
// the frame count stays at the frame that failed.
bool Diverge(GameReplay& replay) {
    replay.diverged = true;
    return false;
}

bool SameScores(const PlayerFields& fields, const std::array<int32_t, maxPlayers>& scores) {
    // The loop ends at the shorter of the two, so array places beyond the fields in play are not
    // compared.
    for (size_t k = 0; k < fields.size() && k < scores.size(); ++k) {
        if (fields[k]->score != scores[k]) {
            return false;
        }
    }
    return true;
}

// Every seat's command from the replay's stream, every fingerprint checked; a game that stops
// matching stops the match.
MatchFeed HeadlessReplayFeed(const Replay& replay, GameReplay& played) {
    MatchFeed feed;
    feed.gameStarts = [&replay, &played](MatchRun& run) {
        played = StartGameReplay(replay.games[static_cast<size_t>(run.game)]);
        return true;
    };
    feed.nextFrame = [&played](MatchRun&, FrameCommand& command) {
        return NextReplayCommand(played, command) ? FeedAnswer::lastFrameOfPass : FeedAnswer::stop;
    };
    feed.frameStepped = [&played](MatchRun& run, const FrameCommand&) {
        if (!CheckReplayFrame(played, run.state.fields, run.winner)) {
            return FrameVerdict::stop;
        }
        // By now the frame has matched, so timedUp can only be set if this was the recorded game's
        // last frame.
        return played.timedUp ? FrameVerdict::timeUp : FrameVerdict::goesOn;
    };
    return feed;
}

}  // namespace

MatchSettings ReplayedSettings(const Replay& replay) {
    MatchSettings settings = replay.settings;
    // Taking the smaller size means the list is only ever cut: 5 themes with 3 kept games become
    // 3, while 2 themes with 3 games stay 2 instead of gaining a default one.
    settings.themes.resize(std::min(settings.themes.size(), replay.games.size()));
    return settings;
}

GameReplay StartGameReplay(const ReplayGame& game) {
    GameReplay replay;
    replay.game = &game;
    replay.cursor = StartCursor(game.commands);
    return replay;
}

bool NextReplayCommand(GameReplay& replay, FrameCommand& command) {
    if (replay.ended || replay.diverged || !NextCommand(replay.cursor, command)) {
        return false;
    }
    // Counted before the rules run, so CheckReplayFrame sees the first frame as 1, and the last
    // one as frameCount.
    ++replay.frames;
    replay.lastAborted = command.aborted;
    return true;
}

bool CheckReplayFrame(GameReplay& replay, const PlayerFields& fields, int32_t winner) {
    if (replay.diverged) {
        return false;
    }
    const ReplayGame& game = *replay.game;
    const int64_t frame = replay.frames;
    if (IsCheckpointFrame(frame)) {
        // The stored fingerprints begin with the first checkpoint, not with the start of the game:
        // frame replayCheckpointFrames gives index 0, twice that gives index 1. A recording that
        // has no entry for a due checkpoint counts as diverged.
        const auto checkpoint = static_cast<size_t>(frame / replayCheckpointFrames - 1);
        if (checkpoint >= game.checkpoints.size() ||
            FieldFingerprints(fields) != game.checkpoints[checkpoint]) {
            return Diverge(replay);
        }
    }
    const bool endsHere = winner != -1 || replay.lastAborted;
    if (frame < game.commands.frameCount) {
        return endsHere ? Diverge(replay) : true;
    }
    // An end without winner or abort passes as time running out only if the recording has no
    // winner either. If it names winner 1 and the rules give -1 here, both endsHere and timedUp
    // are false and the game diverges.
    const bool timedUp = !endsHere && game.winner == -1;
    if ((!endsHere && !timedUp) || winner != game.winner ||
        FieldFingerprints(fields) != game.finalFingerprints || !SameScores(fields, game.scores)) {
        return Diverge(replay);
    }
    replay.ended = true;
    replay.timedUp = timedUp;
    return true;
}

std::string DivergenceMessage(int32_t game, int64_t frame) {
    return "replay diverged in game " + std::to_string(game + 1) + " at frame " +
           std::to_string(frame);
}

ReplayVerdict ReplayRules(const Replay& replay,
                          const std::function<void(const MatchRun& run)>& gameReplayed) {
    SeatSources sources;
    sources.fill(SeatSource::replay);
    MatchRun run = StartMatchRun(ReplayedSettings(replay), sources);
    GameReplay played;
    MatchView view;
    if (gameReplayed) {
        // The view is told of an ended game through this hook; played.ended lets only those
        // through that passed the check of their last frame.
        view.gameEnds = [&played, &gameReplayed](const MatchRun& ended, GameEnd) {
            if (played.ended) {
                gameReplayed(ended);
            }
        };
    }
    if (RunMatch(run, HeadlessReplayFeed(replay, played), view) == MatchEnd::stopped) {
        return ReplayVerdict{false, run.game, played.frames};
    }
    return ReplayVerdict{};
}
