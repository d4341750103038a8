// The pile's operations: each one changes the blocks, the index and the versions together.
#include "play/pile.h"

#include <algorithm>
#include <iterator>

#include "blocks/resting_relation.h"

namespace {

// Copies piles and keeps a pile's lists, index and versions in step as blocks land, drop, rest on
// each other and break. Operations that alter the pile or what rests on what end in Changed, which
// outdates the recorded support counts at once and starts a new load evaluation. A dropping block
// goes through Lift and then Place, a breaking one through Break and then RemoveBroken, which
// keeps it allocated.
void CopyBlocks(const BlockList& from, BlockList& to, BlockTwins& twins) {
    to.clear();
    to.reserve(from.size());
    for (const auto& block : from) {
        to.push_back(std::make_unique<Block>(*block));
        twins.Add(block.get(), to.back().get());
    }
}

void PointAtTwins(BlockList& blocks, const BlockTwins& twins) {
    for (const auto& block : blocks) {
        for (Block*& resting : block->restingBlocks) {
            resting = twins.Of(resting);
        }
    }
}

}  // namespace

Pile::Pile(const Pile& other, BlockTwins* given)
    : index(other.index),
      version(other.version),
      supportsCountedAt(other.supportsCountedAt),
      loads(other.loads) {
    BlockTwins own;
    BlockTwins& twins = given != nullptr ? *given : own;
    CopyBlocks(other.placedBlocks, placedBlocks, twins);
    CopyBlocks(other.brokenBlocks, brokenBlocks, twins);
    // Both lists are copied before any pointer is redirected, since a placed block's resting list
    // may name a broken block.
    twins.Sort();
    PointAtTwins(placedBlocks, twins);
    PointAtTwins(brokenBlocks, twins);
    index.PointAt(twins);
}

Pile& Pile::operator=(const Pile& other) {
    if (this != &other) {
        *this = Pile(other);
    }
    return *this;
}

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

// Slots count the landings since the last Clear, not the blocks in the list: after five landings
// and two removals the next block gets slot 5, so it never shares a slot.
Block& Pile::Land(std::unique_ptr<Block> block) {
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

// The version stays as it is, so supports already marked as counted need no second count.
void Pile::SupportsChanged() {
    loads.StartEvaluation();
}

// A mark made under version 7 stops matching when a landing raises it to 8. A negative slot is
// never counted.
bool Pile::SupportsCounted(const Block& block) const {
    const auto slot = static_cast<size_t>(block.pileSlot);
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

void Pile::RemoveBroken() {
    auto firstBroken = std::stable_partition(placedBlocks.begin(), placedBlocks.end(),
                                             [](const auto& block) { return block->alive; });
    // Moving leaves empty pointers behind, which the erase then drops.
    std::move(firstBroken, placedBlocks.end(), std::back_inserter(brokenBlocks));
    placedBlocks.erase(firstBroken, placedBlocks.end());
}

const std::vector<CellContact>& Pile::FindContacts(const Block& block) {
    index.FindContacts(block, index.contacts);
    return index.contacts;
}
