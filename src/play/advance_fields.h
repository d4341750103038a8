// One frame of play for every field: the driver's frame loop and the simulator both advance the
// fields through it, so a simulated game is played exactly as the game plays it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "play/player_field.h"

// Runs one field's Step with the frame's elapsed time and gives its result; the simulator passes
// one that times each step.
using FieldStepRunner = std::function<bool(PlayerField& field, int32_t elapsedMs)>;

// For each field in player order, ReadControls and then Step with elapsedMs; every field is stepped
// even after an earlier one won. Returns the index of the last field in player order that won in
// this frame, or -1 when none did. Without runStep each Step is called directly.
int32_t AdvanceFields(const std::vector<std::unique_ptr<PlayerField>>& fields, int32_t elapsedMs,
                      const FieldStepRunner& runStep = nullptr);
