// Starting, stepping and copying a match's state.
#include "play/match_state.h"

#include <memory>

#include "play/player_field.h"

// Fields are held through unique pointers, so each is cloned into a new object and the two matches
// share none.
MatchState::MatchState(const MatchState& other)
    : draws(other.draws),
      drawsBySeat(other.drawsBySeat),
      seatDraws(other.seatDraws),
      tick(other.tick) {
    fields.reserve(other.fields.size());
    for (const auto& field : other.fields) {
        fields.push_back(std::make_unique<PlayerField>(*field));
    }
}

// The copy is completed in a temporary and then moved in, so a copy that throws leaves this state
// as it was. The temporary selects the move assignment, which keeps this from calling itself.
MatchState& MatchState::operator=(const MatchState& other) {
    if (this != &other) {
        *this = MatchState(other);
    }
    return *this;
}

MatchState StartMatchState(int32_t players, uint32_t seed, bool drawsBySeat) {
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
    state.drawsBySeat = drawsBySeat;
    // Equal seeds give each seat the same block sequence, however far the others have drawn.
    state.seatDraws.fill(BlockDraws(seed));
    return state;
}

// The draws are not seeded again: a match's second game continues the sequence where the first
// stopped.
void StartGameState(MatchState& state, ThemeIndex theme) {
    for (auto& field : state.fields) {
        field->ResetForGame();
        field->terrainP1 = GameAssets::terrainP1[theme];
        field->terrainP2 = GameAssets::terrainP2[theme];
    }
    state.tick = 0;
}

// With draws by seat, a stopped field doesn't end the loop: if fields 0 and 2 both stop in one
// frame, both are stepped and 2 is returned. The tick counts that frame too.
int32_t StepMatchState(MatchState& state, const FrameCommand& command,
                       const FieldRulesRunner& runRules) {
    int32_t winner = -1;
    if (!state.drawsBySeat) {
        winner = AdvanceFieldRules(state.fields, state.draws, command, runRules);
    } else {
        for (size_t j = 0; j < state.fields.size(); ++j) {
            const FieldControls controls =
                j < command.controls.size() ? command.controls[j] : FieldControls{};
            if (!StepMatchField(state, j, controls, command.elapsedMs, runRules)) {
                winner = static_cast<int32_t>(j);
            }
        }
    }
    ++state.tick;
    return winner;
}

// Returns a reference, so spawning advances the generator kept in the state.
BlockDraws& FieldDraws(MatchState& state, size_t field) {
    return state.drawsBySeat && field < state.seatDraws.size() ? state.seatDraws[field]
                                                               : state.draws;
}

// The field index must be below fields.size(); it is not checked here.
bool StepMatchField(MatchState& state, size_t field, const FieldControls& controls,
                    int32_t elapsedMs, const FieldRulesRunner& runRules) {
    return StepFieldRules(*state.fields[field], controls, elapsedMs, FieldDraws(state, field),
                          runRules);
}
