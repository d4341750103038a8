// The pile of one field: its placed blocks, the blocks that broke out of it (kept until the next
// reset), the index of the cells they cover, and what the settle passes keep of them between
// calls: when each block's supports were counted and the loads of the current evaluation.
// Everything that changes the pile goes through the few operations here, and each keeps the index
// and the versions true itself, so no pass ever checks or rebuilds them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "blocks/block.h"
#include "play/block_twins.h"
#include "play/cell_index.h"

using BlockList = std::vector<std::unique_ptr<Block>>;

struct Pile {
    // The blocks that landed and have not yet been removed after breaking, oldest first: the order
    // of every pass over the pile. Read freely; changed only through the operations below.
    BlockList placedBlocks;
    // Blocks that broke and left placedBlocks: other blocks' resting lists may still name them, so
    // they live until the next Clear.
    BlockList brokenBlocks;
    // The alive placed blocks by the cells they cover.
    CellIndex index;
    // Changes whenever a block enters, moves or leaves the pile or is registered on another: a
    // block whose supports were counted under the same version would count them again to the same
    // result.
    uint64_t version = 1;
    // By pile slot: the version under which each block's supports were last counted.
    std::vector<uint64_t> supportsCountedAt;
    // The loads of the evaluation in use: they stay valid until the resting relation, a support
    // count, a position or a block's life changes, and then a new evaluation starts.
    LoadMemo loads;

    Pile() = default;
    // A pile of its own: every block copied, placed and broken, with the resting lists, the index
    // and what the settle passes keep pointed at the copies. Between two steps the pile's lists
    // name its own blocks only (a falling block is registered on what it meets only as it lands).
    Pile(const Pile& other) : Pile(other, nullptr) {}
    // The same; twins, when given, gets where each block went, for the field's own pointers into
    // its pile.
    Pile(const Pile& other, BlockTwins* twins);
    Pile& operator=(const Pile& other);
    Pile(Pile&&) noexcept = default;
    Pile& operator=(Pile&&) noexcept = default;

    // Releases every block, placed and broken.
    void Clear();
    // A block joins the end of the pile where it stands (landing; tests and benchmarks build their
    // piles this way too).
    Block& Land(std::unique_ptr<Block> block);
    // Registers resting on supporter (AddResting); true when added.
    bool RegisterResting(Block& supporter, Block* resting);
    // Takes an alive placed block out of its cells before it drops; Place puts it back where it
    // then stands, under the order Lift gave.
    uint32_t Lift(const Block& block);
    void Place(Block& block, uint32_t order);
    // A placed block's support count changed: the loads it passes on change with it.
    void SupportsChanged();
    // Whether block's supports were counted under the current version; marks them so.
    bool SupportsCounted(const Block& block) const;
    void MarkSupportsCounted(const Block& block);
    // The block breaks: it carries nothing from now on and leaves the index for good.
    void Break(Block& block);
    // Moves every placed block that broke to brokenBlocks, keeping the order of the others.
    void RemoveBroken();

    // The alive placed blocks other than block that share a field cell with it where it stands,
    // in pile order, in the index's room for answers.
    const std::vector<CellContact>& FindContacts(const Block& block);
    // True when block shares a field cell with an alive placed block other than itself.
    bool Overlaps(const Block& block) const { return index.OverlapsAny(block); }

  private:
    void Changed();
};
