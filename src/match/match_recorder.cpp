// Recording a match into its replay as it is played, and keeping the replay when it ends.
#include "match/match_recorder.h"

#include <cstdlib>
#include <ctime>

#include "match/replay_store.h"
#include "play/field_fingerprint.h"
#include "play/player_field.h"

namespace {

// The match being played and recorded, with its start time: the end screens end the process when
// the window is closed, and the exit handler keeps this match then.
const Replay* unkeptReplay = nullptr;
std::time_t unkeptStartedAt = 0;

// The end of a game as the replay keeps it: the fields after its last frame.
void RecordGameEnd(ReplayGame& game, const PlayerFields& fields, int32_t winner) {
    game.finalFingerprints = FieldFingerprints(fields);
    game.winner = winner;
    for (size_t k = 0; k < fields.size() && k < game.scores.size(); ++k) {
        game.scores[k] = fields[k]->score;
    }
}

void KeepUnkeptReplay() {
    if (unkeptReplay != nullptr) {
        const Replay* replay = unkeptReplay;
        unkeptReplay = nullptr;
        KeepReplay(*replay, unkeptStartedAt);
    }
}

}  // namespace

Replay ReplayOfPlan(const MatchPlan& plan, uint64_t blockFileHash) {
    Replay replay;
    replay.players = plan.numPlayers;
    replay.themeChoice = plan.themeChoice;
    replay.gameCount = plan.gameCount;
    replay.winBy = plan.winBy;
    replay.seed = plan.seed;
    replay.blockFileHash = blockFileHash;
    return replay;
}

MatchPlan PlanOfReplay(const Replay& replay) {
    MatchPlan plan;
    plan.numPlayers = replay.players;
    plan.themeChoice = replay.themeChoice;
    plan.gameCount = replay.gameCount;
    plan.winBy = replay.winBy;
    plan.seed = replay.seed;
    for (const ReplayGame& game : replay.games) {
        plan.themes.push_back(game.theme);
    }
    return plan;
}

PileFingerprints FieldFingerprints(const PlayerFields& fields) {
    PileFingerprints fingerprints{};
    for (size_t k = 0; k < fields.size() && k < fingerprints.size(); ++k) {
        fingerprints[k] = FieldFingerprint(*fields[k]);
    }
    return fingerprints;
}

int32_t SteppedWinner(const PlayerFields& fields) {
    int32_t winner = -1;
    for (size_t k = 0; k < fields.size(); ++k) {
        if (fields[k]->stepWon) {
            winner = static_cast<int32_t>(k);
        }
    }
    return winner;
}

MatchHooks RecordingHooks(const MatchPlan& plan, Replay& replay, const MatchHooks& hooks) {
    MatchHooks recording = hooks;
    recording.gameStarts = [&replay, themes = plan.themes,
                            starts = hooks.gameStarts](int32_t game) {
        if (starts) {
            starts(game);
        }
        replay.games.emplace_back().theme = themes.at(static_cast<size_t>(game));
    };
    recording.game.observe = [&replay, observe = hooks.game.observe](const FrameCommand& command,
                                                                     const PlayerFields& fields) {
        if (observe) {
            observe(command, fields);
        }
        ReplayGame& game = replay.games.back();
        RecordCommand(game.commands, command);
        if (IsCheckpointFrame(game.commands.frameCount)) {
            game.checkpoints.push_back(FieldFingerprints(fields));
        }
        const int32_t winner = SteppedWinner(fields);
        if (winner != -1 || command.aborted) {
            RecordGameEnd(game, fields, winner);
        }
    };
    return recording;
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

bool PlayRecordedMatch(const MatchPlan& plan, const MatchHooks& hooks) {
    static const bool exitHandlerRegistered = std::atexit(KeepUnkeptReplay) == 0;
    (void)exitHandlerRegistered;
    Replay replay = ReplayOfPlan(plan, GameAssets::blockFileHash);
    const MatchHooks recording = RecordingHooks(plan, replay, hooks);
    unkeptReplay = &replay;
    unkeptStartedAt = std::time(nullptr);
    const bool stopped = PlayMatch(plan, recording);
    unkeptReplay = nullptr;
    KeepReplay(replay, unkeptStartedAt);
    return stopped;
}
