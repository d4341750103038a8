// One frame of play for every field: the match's state steps through it (StepMatchState) on every
// way of playing, and the benchmarks time it. The rules and the picture are apart: a frame's
// command drives the rules of every field, then every field shows itself.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "play/frame_command.h"
#include "play/player_field.h"

using PlayerFields = std::vector<std::unique_ptr<PlayerField>>;

// Runs one field's rules phase with the frame's elapsed time on the match's draws and gives its
// result; the simulator passes one that times each step.
using FieldRulesRunner =
    std::function<bool(PlayerField& field, int32_t elapsedMs, BlockDraws& draws)>;

// A person's command for fields: field j gets the keys its control set holds in
// GameAssets::keyState (HeldControls), with elapsedMs; not aborted.
FrameCommand CommandFromKeys(const PlayerFields& fields, int32_t elapsedMs);

// One field's controls and then its rules phase with elapsedMs on the given draws (through runRules
// when there is one): whether the field goes on, false when its pile reached the top.
bool StepFieldRules(PlayerField& field, const FieldControls& controls, int32_t elapsedMs,
                    BlockDraws& draws, const FieldRulesRunner& runRules = nullptr);

// For each field in player order, its controls from the command (field j at index j) and then its
// rules phase with the command's elapsed time; every field is stepped even after an earlier one
// won, and all of them spawn their blocks from the one draws, in player order. Returns the index of
// the last field in player order that won in this frame, or -1 when none did. Without runRules
// each StepRules is called directly. Draws and sounds nothing.
int32_t AdvanceFieldRules(const PlayerFields& fields, BlockDraws& draws,
                          const FrameCommand& command, const FieldRulesRunner& runRules = nullptr);

// Every field's presentation phase of the rules just run, in player order.
void PresentFields(const PlayerFields& fields);
