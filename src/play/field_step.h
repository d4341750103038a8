// The rules of play applied to one field once per frame (PlayerField::ReadControls and
// PlayerField::Step live in field_step.cpp); the settle pass is open to the tests.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "blocks/block.h"
#include "play/cell_index.h"

// Recounts block's supports and contact cells one row below where it stands, registers it with the
// blocks that carry it, drops it row by row while nothing carries it, and lets it lose strength
// while overloaded. True when the block broke in this call. Called by the settle passes of the step
// for every alive placed block, with the field's index of the pile, which it keeps current.
bool SettleBlock(Block& block, CellIndex& index, int32_t elapsedMs);
// The same for a pile held in a plain list, indexed for this one call.
bool SettleBlock(Block& block, Pile& pile, int32_t elapsedMs);
