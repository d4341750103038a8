// Where the copies of blocks went: the pointers between the blocks of a pile (resting lists, the
// cell index, a field's record of what broke) are pointed through it at the copies when a pile or
// a field is copied, so that a copy never reaches into the original.
#pragma once

#include <utility>
#include <vector>

#include "blocks/block.h"

// The copies of blocks by the originals they were copied from, found by the original's pile slot
// (every block a pile took in has one of its own), or by its address for one without.
struct BlockTwins {
    using Pair = std::pair<const Block*, Block*>;
    std::vector<Pair> bySlot;
    // Sorted by original once every pair is in (Sort).
    std::vector<Pair> others;

    void Add(const Block* original, Block* copy);
    void Sort();
    // The copy of original, which must still stand; null when it was not copied.
    Block* Of(const Block* original) const;
};
