// Advancing every field one frame, in player order.
#include "play/advance_fields.h"

#include <algorithm>

#include "play/control_keys.h"
#include "shell/ground/game_assets.h"

// A frame has two passes: AdvanceFieldRules applies the command and steps the rules of each field,
// then PresentFields shows the result. The fields share one BlockDraws, so the order of the loop
// decides which field gets which draw, and changing it would change the match that the same
// commands give.
FrameCommand CommandFromKeys(const PlayerFields& fields, int32_t elapsedMs) {
    FrameCommand command;
    command.elapsedMs = elapsedMs;
    const size_t seats = std::min(fields.size(), command.controls.size());
    for (size_t j = 0; j < seats; ++j) {
        command.controls[j] = HeldControls(GameAssets::keyState, fields[j]->controlSet);
    }
    return command;
}

bool StepFieldRules(PlayerField& field, const FieldControls& controls, int32_t elapsedMs,
                    BlockDraws& draws, const FieldRulesRunner& runRules) {
    field.ApplyControls(controls);
    // An empty std::function throws when called, so without a runner the field's own StepRules is
    // used.
    return runRules ? runRules(field, elapsedMs, draws) : field.StepRules(elapsedMs, draws);
}

int32_t AdvanceFieldRules(const PlayerFields& fields, BlockDraws& draws,
                          const FrameCommand& command, const FieldRulesRunner& runRules) {
    int32_t winner = -1;
    for (size_t j = 0; j < fields.size(); ++j) {
        // A field beyond the command's controls is stepped with default ones, not with a read past
        // the end.
        const FieldControls controls =
            j < command.controls.size() ? command.controls[j] : FieldControls{};
        // A step that answers false makes its field the winner. The loop goes on, so when fields 0
        // and 2 both finish in this frame the result is 2.
        if (!StepFieldRules(*fields[j], controls, command.elapsedMs, draws, runRules)) {
            winner = static_cast<int32_t>(j);
        }
    }
    return winner;
}

void PresentFields(const PlayerFields& fields) {
    for (const auto& field : fields) {
        field->Present();
    }
}
