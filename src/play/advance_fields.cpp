// Advancing every field one frame, in player order.
#include "play/advance_fields.h"

#include <algorithm>

#include "play/control_keys.h"
#include "shell/ground/game_assets.h"

FrameCommand CommandFromKeys(const PlayerFields& fields, int32_t elapsedMs) {
    FrameCommand command;
    command.elapsedMs = elapsedMs;
    const size_t seats = std::min(fields.size(), command.controls.size());
    for (size_t j = 0; j < seats; ++j) {
        command.controls[j] = HeldControls(GameAssets::keyState, fields[j]->controlSet);
    }
    return command;
}

int32_t AdvanceFieldRules(const PlayerFields& fields, BlockDraws& draws,
                          const FrameCommand& command, const FieldRulesRunner& runRules) {
    int32_t winner = -1;
    for (size_t j = 0; j < fields.size(); ++j) {
        PlayerField& field = *fields[j];
        field.ApplyControls(j < command.controls.size() ? command.controls[j] : FieldControls{});
        const bool goesOn = runRules ? runRules(field, command.elapsedMs, draws)
                                     : field.StepRules(command.elapsedMs, draws);
        if (!goesOn) {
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
