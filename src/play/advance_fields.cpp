// Advancing every field one frame, in player order.
#include "play/advance_fields.h"

int32_t AdvanceFields(const std::vector<std::unique_ptr<PlayerField>>& fields, int32_t elapsedMs,
                      const FieldStepRunner& runStep) {
    int32_t winner = -1;
    for (size_t j = 0; j < fields.size(); ++j) {
        PlayerField& field = *fields[j];
        field.ReadControls();
        const bool goesOn = runStep ? runStep(field, elapsedMs) : field.Step(elapsedMs);
        if (!goesOn) {
            winner = static_cast<int32_t>(j);
        }
    }
    return winner;
}
