// The placed blocks of one field by the cells they cover, so that the step finds what lies under or
// beside a block without scanning the whole pile, and the load evaluation the pile's pressures
// share until the pile changes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "blocks/block.h"

using Pile = std::vector<std::unique_ptr<Block>>;

// A block sharing field cells with another, as the index finds it.
struct CellContact {
    Block* block;
    uint32_t order;  // place in the pile: blocks are met in pile order
    int32_t cells;   // field cells solid in both
};

struct CellIndex {
    // A cell may hold two blocks: a placed block that sank into the falling block, which then
    // landed where it was.
    static constexpr int32_t slotsPerCell = 2;

    struct Slot {
        Block* block = nullptr;
        uint32_t order = 0;
    };
    // An alive placed block as the index holds it: where it stood when it was entered.
    struct Entry {
        Block* block;
        int32_t column;
        int32_t row;
        uint32_t order;
    };

    std::vector<Slot> slots;  // fieldColumns x fieldRows cells, slotsPerCell each
    // Every alive block the index holds, in pile order.
    std::vector<Entry> entries;
    // Blocks with a solid cell outside the field, or meeting a full cell: tested cell by cell.
    std::vector<Slot> unindexed;
    uint32_t nextOrder = 0;
    // Changes whenever a block enters, moves or leaves the index or a block is registered on
    // another: a block whose supports were counted under the same version would count them again
    // to the same result.
    uint64_t pileVersion = 0;
    // The load evaluation in use: loads computed under it stay valid until the resting relation, a
    // support count, a position or a block's life changes, and then a new one starts.
    uint64_t loadEvaluation = 0;
    // Room for the answers of FindContacts, kept between calls so that a pass allocates nothing.
    std::vector<CellContact> contacts;

    CellIndex();

    void Clear();
    // Keeps the index as it is when it holds exactly the alive blocks of pile, in order and where
    // they stand; otherwise builds it again from the pile. Called at the start of every step, so a
    // pile changed from outside the step is seen.
    void Sync(const Pile& pile);
    // A block that joined the end of the pile.
    void Append(Block& block);
    // Takes block out of its cells before it moves; Place puts it back where it then stands.
    uint32_t Lift(const Block& block);
    void Place(Block& block, uint32_t order);
    // Takes a block that broke out of the index for good.
    void Forget(const Block& block);

    // The alive indexed blocks other than block that share a field cell with it where it stands,
    // in pile order, into contacts.
    void FindContacts(const Block& block, std::vector<CellContact>& contacts) const;
    // True when block shares a field cell with an alive indexed block other than itself.
    bool OverlapsAny(const Block& block) const;

    void PileChanged() { pileVersion = loadEvaluation = StartLoadEvaluation(); }
    void LoadsChanged() { loadEvaluation = StartLoadEvaluation(); }

  private:
    Slot* CellSlots(int32_t column, int32_t row) {
        return &slots[static_cast<size_t>((row * fieldColumns + column) * slotsPerCell)];
    }
    const Slot* CellSlots(int32_t column, int32_t row) const {
        return &slots[static_cast<size_t>((row * fieldColumns + column) * slotsPerCell)];
    }
    bool Enter(Block& block, uint32_t order);
    void Leave(const Block& block);
};
