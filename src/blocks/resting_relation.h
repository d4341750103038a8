// The resting relation between the blocks of one pile: which block lies directly on which. The
// load sums walk it downwards from the top, so it must stay free of cycles of any length; every
// registration goes through AddResting, which refuses one that would close a cycle.
#pragma once

#include "blocks/block.h"

// True when other rests on carrier directly or through other alive blocks, or when other is carrier
// itself. Broken blocks carry nothing, so no path leads through them.
bool Carries(const Block& carrier, const Block* other);

// Registers resting as lying directly on supporter, unless it is already registered there or
// resting already carries supporter (a block never rests on what it carries). True when added.
bool AddResting(Block& supporter, Block* resting);
