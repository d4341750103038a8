// A field's state folded into one number: two runs of the same game agree on it frame by frame,
// and a single cell of difference changes it, so replays and network peers can check they still
// play the same game.
#pragma once

#include <cstdint>

#include "play/advance_fields.h"
#include "play/player_field.h"

// FNV-1a (64 bits) over the rules' state of the field: every placed block (shape, weight,
// capacity, position, strength, life) in pile order, the falling block, the score, the wins, the
// spawn row, the timers and the view. Nothing of the picture, no pointer.
uint64_t FieldFingerprint(const PlayerField& field);

// The fingerprints of every field in player order, folded together.
uint64_t FieldsFingerprint(const PlayerFields& fields);
