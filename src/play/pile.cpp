// The pile's operations: each one changes the blocks, the index and the versions together.
#include "play/pile.h"

#include <algorithm>
#include <iterator>

#include "blocks/resting_relation.h"

// Every operation here that lands, lifts, places, registers, breaks or clears ends in Changed,
// which raises version and so outdates all support marks at once without touching a slot. A pass
// can therefore ask SupportsCounted, count, and call MarkSupportsCounted, trusting the mark until
// the next change. A moving block goes through Lift and then Place, carrying the order Lift
// returned.
void Pile::Changed() {
    ++version;
    loads.StartEvaluation();
}

void Pile::Clear() {
    placedBlocks.clear();
    brokenBlocks.clear();
    index.Clear();
    supportsCountedAt.clear();
    loads.Resize(0);
    Changed();
}

Block& Pile::Land(std::unique_ptr<Block> block) {
    // The reference outlives the move below, because moving the unique_ptr leaves the block itself
    // where it was allocated.
    Block& landed = *block;
    // Versions only grow, so a fresh slot's zero was never counted under.
    landed.pileSlot = static_cast<int32_t>(supportsCountedAt.size());
    supportsCountedAt.push_back(0);
    loads.Resize(supportsCountedAt.size());
    placedBlocks.push_back(std::move(block));
    index.Append(landed);
    Changed();
    return landed;
}

bool Pile::RegisterResting(Block& supporter, Block* resting) {
    if (!AddResting(supporter, resting)) {
        return false;
    }
    Changed();
    return true;
}

uint32_t Pile::Lift(const Block& block) {
    const uint32_t order = index.Lift(block);
    Changed();
    return order;
}

void Pile::Place(Block& block, uint32_t order) {
    index.Place(block, order);
    Changed();
}

// Leaves version alone, so marks already made under it stay valid while the loads start afresh.
void Pile::SupportsChanged() {
    loads.StartEvaluation();
}

bool Pile::SupportsCounted(const Block& block) const {
    const auto slot = static_cast<size_t>(block.pileSlot);
    // A negative slot would become a huge index after the cast, so a block without a valid slot
    // simply reads as not counted.
    return block.pileSlot >= 0 && slot < supportsCountedAt.size() &&
           supportsCountedAt[slot] == version;
}

void Pile::MarkSupportsCounted(const Block& block) {
    const auto slot = static_cast<size_t>(block.pileSlot);
    if (block.pileSlot >= 0 && slot < supportsCountedAt.size()) {
        supportsCountedAt[slot] = version;
    }
}

void Pile::Break(Block& block) {
    block.alive = false;
    index.Forget(block);
    Changed();
}

// Slots are not given back: after three landings and the removal of slot 1, the next block still
// gets slot 3, so pileSlot is no index into placedBlocks. Break has already updated the index and
// version.
void Pile::RemoveBroken() {
    auto firstBroken = std::stable_partition(placedBlocks.begin(), placedBlocks.end(),
                                             [](const auto& block) { return block->alive; });
    std::move(firstBroken, placedBlocks.end(), std::back_inserter(brokenBlocks));
    placedBlocks.erase(firstBroken, placedBlocks.end());
}

const std::vector<CellContact>& Pile::FindContacts(const Block& block) {
    index.FindContacts(block, index.contacts);
    return index.contacts;
}
