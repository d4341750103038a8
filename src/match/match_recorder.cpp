// Recording a match into its replay as it is played, and keeping the replay when it ends.
#include "match/match_recorder.h"

#include <cstdlib>
#include <ctime>

#include "match/match_runner.h"
#include "match/replay_store.h"
#include "match/window_match.h"
#include "play/field_fingerprint.h"
#include "play/game_driver.h"
#include "play/player_field.h"

namespace {

// The match being played and recorded, with its start time: the end screens end the process when
// the window is closed, and the exit handler keeps this match then.
const Replay* unkeptReplay = nullptr;
// Read by the exit handler only while unkeptReplay is set, and by PlayRecordedMatch once more
// after it has cleared that pointer.
std::time_t unkeptStartedAt = 0;

// The end of a game as the replay keeps it: the fields after its last frame.
void RecordGameEnd(ReplayGame& game, const PlayerFields& fields, int32_t winner) {
    game.finalFingerprints = FieldFingerprints(fields);
    game.winner = winner;
    for (size_t k = 0; k < fields.size() && k < game.scores.size(); ++k) {
        game.scores[k] = fields[k]->score;
    }
}

// Runs through std::atexit. The pointer leads to a local of PlayRecordedMatch, which is still
// alive here because std::exit does not unwind the stack.
void KeepUnkeptReplay() {
    if (unkeptReplay != nullptr) {
        const Replay* replay = unkeptReplay;
        // Cleared before the replay is kept, so a second call finds nothing left to keep.
        unkeptReplay = nullptr;
        KeepReplay(*replay, unkeptStartedAt);
    }
}

}  // namespace

PileFingerprints FieldFingerprints(const PlayerFields& fields) {
    PileFingerprints fingerprints{};
    // Bounded by both sizes; entries beyond the last field keep the zero they were initialised
    // with.
    for (size_t k = 0; k < fields.size() && k < fingerprints.size(); ++k) {
        fingerprints[k] = FieldFingerprint(*fields[k]);
    }
    return fingerprints;
}

void RecordFrame(Replay& replay, const FrameCommand& command, const PlayerFields& fields,
                 int32_t winner) {
    ReplayGame& game = replay.games.back();
    RecordCommand(game.commands, command);
    if (IsCheckpointFrame(game.commands.frameCount)) {
        game.checkpoints.push_back(FieldFingerprints(fields));
    }
    if (winner != -1 || command.aborted) {
        RecordGameEnd(game, fields, winner);
    }
}

void RecordTimeUp(Replay& replay, const PlayerFields& fields) {
    RecordGameEnd(replay.games.back(), fields, -1);
}

void EndUnfinishedGame(Replay& replay, const PlayerFields& fields) {
    if (replay.games.empty()) {
        return;
    }
    ReplayGame& game = replay.games.back();
    if (game.commands.frameCount == 0) {
        replay.games.pop_back();
    } else if (game.winner == -1 && !LastFrameAborted(game.commands)) {
        AbortLastFrame(game.commands);
        RecordGameEnd(game, fields, -1);
    }
}

ReplayOrigin LocalReplayOrigin(const MatchSettings& settings, std::time_t startedAt) {
    ReplayOrigin origin;
    origin.startedAt = startedAt;
    for (size_t k = 0; k < origin.seats.size(); ++k) {
        origin.seats[k].kind = settings.seats[k];
    }
    return origin;
}

bool PlayRecordedMatch(const MatchSettings& settings) {
    static const bool exitHandlerRegistered = std::atexit(KeepUnkeptReplay) == 0;
    (void)exitHandlerRegistered;
    Replay replay{settings, GameAssets::blockFileHash, {}, {}};
    MatchRun run = StartMatchRun(settings, LocalSeatSources(settings));
    run.recording = &replay;
    unkeptReplay = &replay;
    unkeptStartedAt = std::time(nullptr);
    replay.origin = LocalReplayOrigin(settings, unkeptStartedAt);
    const MatchEnd end = RunMatch(run, KeysFeed(), WindowView());
    StopMusic();
    unkeptReplay = nullptr;
    KeepReplay(replay, unkeptStartedAt);
    return end != MatchEnd::completed;
}
