// The placed blocks of one field by the cells they cover, so that the step finds what lies under or
// beside a block without scanning the whole pile. The pile (play/pile.h) owns it and keeps it
// current.
#pragma once

#include <cstdint>
#include <vector>

#include "blocks/block.h"
#include "play/block_twins.h"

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
    // Room for the answers of FindContacts, kept between calls so that a pass allocates nothing.
    std::vector<CellContact> contacts;

    CellIndex();

    void Clear();
    // A block that joined the end of the pile.
    void Append(Block& block);
    // Takes block out of its cells before it moves; Place puts it back where it then stands.
    uint32_t Lift(const Block& block);
    void Place(Block& block, uint32_t order);
    // Takes a block that broke out of the index for good.
    void Forget(const Block& block);
    // After the index was copied with its pile: every block it holds becomes that block's copy.
    void PointAt(const BlockTwins& twins);

    // The alive indexed blocks other than block that share a field cell with it where it stands,
    // in pile order, into contacts.
    void FindContacts(const Block& block, std::vector<CellContact>& contacts) const;
    // True when block shares a field cell with an alive indexed block other than itself.
    bool OverlapsAny(const Block& block) const;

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
