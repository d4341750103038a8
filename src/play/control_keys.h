// The players' control sets: the keys that shift a field's falling block left and right, and what
// a person's keys hold of them.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "play/frame_command.h"
#include "shell/ground/settings.h"

using ControlKeys = SeatKeys;

// The keys of control set 1..4 as the settings choose them (by default the arrows; A and D; J and
// L; keypad 4 and 6), or null for any other set. HeldControls reads them; the simulator's bots
// press them.
const ControlKeys* ControlKeysOf(int32_t controlSet);

// Which of controlSet's two keys are down in keyState (none without a key state or for an unknown
// set).
FieldControls HeldControls(const Uint8* keyState, int32_t controlSet);
