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

void KeepUnkeptReplay() {
    if (unkeptReplay != nullptr) {
        const Replay* replay = unkeptReplay;
        unkeptReplay = nullptr;
        KeepReplay(*replay, unkeptStartedAt);
    }
}

}  // namespace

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

MatchHooks RecordingHooks(Replay& replay, const MatchHooks& hooks) {
    MatchHooks recording = hooks;
    recording.gameStarts = [&replay, starts = hooks.gameStarts](int32_t game) {
        if (starts) {
            starts(game);
        }
        replay.games.emplace_back();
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
            game.finalFingerprints = FieldFingerprints(fields);
            game.winner = winner;
            for (size_t k = 0; k < fields.size() && k < game.scores.size(); ++k) {
                game.scores[k] = fields[k]->score;
            }
        }
    };
    return recording;
}

bool PlayRecordedMatch(const MatchSettings& plan, const MatchHooks& hooks) {
    static const bool exitHandlerRegistered = std::atexit(KeepUnkeptReplay) == 0;
    (void)exitHandlerRegistered;
    Replay replay{plan, GameAssets::blockFileHash, {}};
    const MatchHooks recording = RecordingHooks(replay, hooks);
    unkeptReplay = &replay;
    unkeptStartedAt = std::time(nullptr);
    const bool stopped = PlayMatch(plan, recording);
    unkeptReplay = nullptr;
    KeepReplay(replay, unkeptStartedAt);
    return stopped;
}
