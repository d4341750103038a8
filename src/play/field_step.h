// The rules of play applied to one field once per frame (PlayerField::StepRules lives in
// field_step.cpp); the settle pass is open to the tests.
#pragma once

#include <cstdint>

#include "blocks/block.h"
#include "play/pile.h"

// Some solid cell of block lies on a field row of fieldRows or more: below the floor.
bool BelowFloor(const Block& block);
// Some solid cell of block lies left of column 0 or right of the last column.
bool OutsideColumns(const Block& block);

// Recounts block's supports and contact cells one row below where it stands, registers it with the
// blocks that carry it, drops it row by row while nothing carries it, and lets it lose strength
// while overloaded. True when the block broke in this call. Called by the settle passes of the step
// for every alive placed block of pile.
bool SettleBlock(Block& block, Pile& pile, int32_t elapsedMs);
// The same for blocks held in a plain list, made a pile for this one call.
bool SettleBlock(Block& block, BlockList& blocks, int32_t elapsedMs);
