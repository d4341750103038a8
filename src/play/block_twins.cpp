// Finding a block's copy by its original.
#include "play/block_twins.h"

#include <algorithm>
#include <functional>

namespace {

// Addresses of separate blocks ordered as std::less orders them, the one total order they have.
bool Before(const Block* a, const Block* b) {
    return std::less<const Block*>()(a, b);
}

}  // namespace

// A block with a pile slot is stored at that index, and the table grows to reach it: slot 5 in an
// empty table makes six pairs, the first five null. A block without a slot, or whose slot is
// already filled, goes to others, so no earlier pair is overwritten.
void BlockTwins::Add(const Block* original, Block* copy) {
    const int32_t slot = original->pileSlot;
    if (slot >= 0) {
        const auto at = static_cast<size_t>(slot);
        if (at >= bySlot.size()) {
            bySlot.resize(at + 1, Pair{nullptr, nullptr});
        }
        if (bySlot[at].first == nullptr) {
            bySlot[at] = Pair{original, copy};
            return;
        }
    }
    others.emplace_back(original, copy);
}

// Call it after the last Add and before the first Of, whose binary search needs this order.
void BlockTwins::Sort() {
    std::sort(others.begin(), others.end(),
              [](const Pair& a, const Pair& b) { return Before(a.first, b.first); });
}

Block* BlockTwins::Of(const Block* original) const {
    const auto slot = static_cast<size_t>(original->pileSlot);
    // The stored original is compared too, because the slot may be a gap or belong to another
    // block; the search then goes on in others.
    if (original->pileSlot >= 0 && slot < bySlot.size() && bySlot[slot].first == original) {
        return bySlot[slot].second;
    }
    const auto at =
        std::lower_bound(others.begin(), others.end(), original,
                         [](const Pair& pair, const Block* o) { return Before(pair.first, o); });
    return at != others.end() && at->first == original ? at->second : nullptr;
}
