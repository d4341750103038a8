// Feeding a replay's commands to the rules and checking the piles' fingerprints: the one replay
// loop, headless here and in the game's window through its hooks.
#include "match/replay_play.h"

#include <cstdlib>

#include "match/match_plan.h"
#include "match/match_recorder.h"
#include "play/match_state.h"
#include "play/player_field.h"

namespace {

bool Diverge(GameReplay& replay) {
    replay.diverged = true;
    return false;
}

}  // namespace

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
    if (!endsHere || winner != game.winner || FieldFingerprints(fields) != game.finalFingerprints) {
        return Diverge(replay);
    }
    replay.ended = true;
    return true;
}

std::string DivergenceMessage(int32_t game, int64_t frame) {
    return "replay diverged in game " + std::to_string(game + 1) + " at frame " +
           std::to_string(frame);
}

ReplayVerdict ReplayRules(
    const Replay& replay,
    const std::function<void(int32_t game, const PlayerFields& fields)>& gameReplayed) {
    StartMatchFields(replay.settings.players, replay.settings.seed);
    ReplayVerdict verdict;
    const PlayerFields& fields = GameAssets::match.fields;
    for (size_t g = 0; g < replay.games.size() && verdict.matched; ++g) {
        for (auto& field : fields) {
            field->ResetForGame();
        }
        GameAssets::match.tick = 0;
        GameReplay game = StartGameReplay(replay.games[g]);
        FrameCommand command;
        while (!game.ended && !game.diverged && NextReplayCommand(game, command)) {
            CheckReplayFrame(game, fields, StepMatchState(GameAssets::match, command));
        }
        if (!game.ended) {
            verdict = ReplayVerdict{false, static_cast<int32_t>(g), game.frames};
        } else if (gameReplayed) {
            gameReplayed(static_cast<int32_t>(g), fields);
        }
    }
    GameAssets::match.fields.clear();
    return verdict;
}
