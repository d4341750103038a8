// Starting, stepping and copying a match's state.
#include "play/match_state.h"

#include <memory>

#include "play/player_field.h"

MatchState::MatchState(const MatchState& other) : draws(other.draws), tick(other.tick) {
    fields.reserve(other.fields.size());
    for (const auto& field : other.fields) {
        fields.push_back(std::make_unique<PlayerField>(*field));
    }
}

MatchState& MatchState::operator=(const MatchState& other) {
    if (this != &other) {
        *this = MatchState(other);
    }
    return *this;
}

MatchState StartMatchState(int32_t players, uint32_t seed) {
    MatchState state;
    for (int32_t k = 1; k <= players; ++k) {
        state.fields.push_back(std::make_unique<PlayerField>(k, k));
    }
    for (auto& field : state.fields) {
        field->ResetForMatch();
    }
    // The blocks come from draws of their own, so that nothing else that draws (the music player
    // in its thread, a computer player thinking) changes them, and the match can be played again.
    state.draws = BlockDraws(seed);
    return state;
}

void StartGameState(MatchState& state, ThemeIndex theme) {
    for (auto& field : state.fields) {
        field->ResetForGame();
        field->terrainP1 = GameAssets::terrainP1[theme];
        field->terrainP2 = GameAssets::terrainP2[theme];
    }
    state.tick = 0;
}

int32_t StepMatchState(MatchState& state, const FrameCommand& command,
                       const FieldRulesRunner& runRules) {
    const int32_t winner = AdvanceFieldRules(state.fields, state.draws, command, runRules);
    ++state.tick;
    return winner;
}
