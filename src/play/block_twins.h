// Where the copies of blocks went: the pointers between the blocks of a pile (resting lists, the
// cell index, a field's record of what broke) are pointed through it at the copies when a pile or
// a field is copied, so that a copy never reaches into the original.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "blocks/block.h"

// The copies of blocks by the originals they were copied from: a copied pile points the resting
// lists and the index of its blocks at the copies through them, never at the original's blocks.
struct BlockTwins {
    // Sorted by original once every pair is in (Sort).
    std::vector<std::pair<const Block*, Block*>> pairs;
    // The pair the latest Of found: neighbouring cells mostly hold the same block.
    size_t latest = 0;

    void Add(const Block* original, Block* copy) { pairs.emplace_back(original, copy); }
    void Sort();
    // The copy of original; null when it was not copied.
    Block* Of(const Block* original);
};
