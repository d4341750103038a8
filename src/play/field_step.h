// The rules of play applied to one field once per frame (PlayerField::ReadControls and
// PlayerField::Step live in field_step.cpp); the settle pass is open to the tests.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "blocks/block.h"

// Recounts block's supports and contact cells one row below where it stands, registers it with the
// blocks that carry it, drops it row by row while nothing carries it, and lets it lose strength
// while overloaded. True when the block broke in this call. Called by the settle passes of the step
// for every alive placed block.
bool SettleBlock(Block& block, std::vector<std::unique_ptr<Block>>& pile, int32_t elapsedMs);
