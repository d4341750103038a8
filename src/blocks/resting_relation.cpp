// Keeps the resting relation acyclic: two interlocking shapes, or a ring of three or more, could
// otherwise each be registered on the next and the load sums would never end.
#include "blocks/resting_relation.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

bool Carries(const Block& carrier, const Block* other) {
    if (other == &carrier) {
        return true;
    }
    std::vector<const Block*> pending{&carrier};
    std::unordered_set<const Block*> seen{&carrier};
    while (!pending.empty()) {
        const Block* block = pending.back();
        pending.pop_back();
        for (const Block* above : block->restingBlocks) {
            // Load sums never pass through a broken block, and its list is stale: the blocks it
            // names may since have dropped elsewhere. A path through it closes no cycle.
            if (!above->alive) {
                continue;
            }
            if (above == other) {
                return true;
            }
            if (seen.insert(above).second) {
                pending.push_back(above);
            }
        }
    }
    return false;
}

bool AddResting(Block& supporter, Block* resting) {
    const auto& list = supporter.restingBlocks;
    if (std::find(list.begin(), list.end(), resting) != list.end() ||
        Carries(*resting, &supporter)) {
        return false;
    }
    supporter.restingBlocks.push_back(resting);
    return true;
}
