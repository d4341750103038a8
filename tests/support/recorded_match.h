// A match recorded without a window, for the replay tests and benchmarks: its games played as
// PlayMatch plays them (the fields, the seed, each game's reset), through the rules alone, with
// the game's recording hooks watching every frame.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>

#include "match/match_plan.h"
#include "match/match_recorder.h"
#include "play/match_state.h"
#include "play/player_field.h"
#include "shell/ground/game_assets.h"

// Each game's commands come from nextCommand(game, frame), frames from 0, until a field wins or a
// command aborts; a game without a winner ends the match, as in the game.
inline Replay RecordRulesMatch(
    const MatchSettings& plan,
    const std::function<FrameCommand(int32_t game, int64_t frame)>& nextCommand) {
    Replay replay{plan, GameAssets::blockFileHash, {}};
    const MatchHooks hooks = RecordingHooks(replay);
    StartMatchFields(plan.players, plan.seed);
    for (int32_t game = 0; game < plan.games; ++game) {
        for (auto& field : GameAssets::match.fields) {
            field->ResetForGame();
        }
        hooks.gameStarts(game);
        bool ended = false;
        for (int64_t frame = 0; !ended; ++frame) {
            const FrameCommand command = nextCommand(game, frame);
            const int32_t won = StepMatchState(GameAssets::match, command);
            hooks.game.observe(command, GameAssets::match.fields);
            ended = won != -1 || command.aborted;
        }
        if (replay.games.back().winner == -1) {
            break;
        }
    }
    GameAssets::match.fields.clear();
    return replay;
}
