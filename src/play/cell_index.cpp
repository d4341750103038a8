// The placed blocks of one field by the cells they cover: kept current as blocks land, drop and
// break, and asked for the blocks a moved block would meet.
#include "play/cell_index.h"

#include <algorithm>

namespace {

// The index keeps three records in step: a grid with slotsPerCell slots for each field cell,
// entries with the position of each placed block sorted by order number, and unindexed for blocks
// the grid cannot hold whole. Append gives a block a new number; Lift takes it out of the grid and
// returns its number, with which Place puts it back after a move. Questions read the grid first
// and then unindexed.
bool InsideField(int32_t column, int32_t row) {
    return column >= 0 && column < fieldColumns && row >= 0 && row < fieldRows;
}

// Counts one more shared cell with block, keeping contacts free of repeats.
void CountContact(std::vector<CellContact>& contacts, Block* block, uint32_t order, int32_t cells) {
    for (CellContact& contact : contacts) {
        if (contact.block == block) {
            // A block met in three cells arrives here as three calls of 1 and ends as one contact
            // with cells 3.
            contact.cells += cells;
            return;
        }
    }
    contacts.push_back({block, order, cells});
}

// Calls visit(column, row) for every solid cell of block that lies inside the field, while visit
// answers true; false when visit stopped it. The grid is read directly: this runs for every block
// of every settle pass.
template <typename Visit>
bool ForEachFieldCell(const Block& block, Visit visit) {
    const int32_t* solid = block.cells.data();
    for (int32_t y = 0; y < block.height; ++y) {
        for (int32_t x = 0; x < block.width; ++x) {
            const int32_t column = block.column + x;
            const int32_t row = block.row + y;
            // Solid cells outside the field are passed over without ending the walk. The grid is
            // stored row by row: in a block 3 wide, cell (1, 2) is at index 7.
            if (solid[x + y * block.width] == 1 && InsideField(column, row) &&
                !visit(column, row)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

CellIndex::CellIndex() : slots(static_cast<size_t>(fieldColumns * fieldRows * slotsPerCell)) {}

// The slots are overwritten and not removed, so the grid keeps its full size. Numbering can begin
// again at 0 because the entries with older numbers go as well.
void CellIndex::Clear() {
    std::fill(slots.begin(), slots.end(), Slot{});
    entries.clear();
    unindexed.clear();
    nextOrder = 0;
}

void CellIndex::Append(Block& block) {
    Place(block, nextOrder++);
}

// All or nothing: if a solid cell lies outside the field or its cell has no free slot, the cells
// already written are emptied again and the answer is false, so no block stays half in the grid.
bool CellIndex::Enter(Block& block, uint32_t order) {
    for (int32_t y = 0; y < block.height; ++y) {
        for (int32_t x = 0; x < block.width; ++x) {
            if (!block.IsSolid(x, y)) {
                continue;
            }
            const int32_t column = block.column + x;
            const int32_t row = block.row + y;
            Slot* free = nullptr;
            if (InsideField(column, row)) {
                Slot* cell = CellSlots(column, row);
                free = std::find_if(cell, cell + slotsPerCell,
                                    [](const Slot& slot) { return slot.block == nullptr; });
                // With every slot taken, find_if gives the end of this cell's slots, which must
                // not be written, so it becomes null.
                free = free == cell + slotsPerCell ? nullptr : free;
            }
            if (free == nullptr) {
                Leave(block);
                return false;
            }
            *free = Slot{&block, order};
        }
    }
    return true;
}

void CellIndex::Leave(const Block& block) {
    unindexed.erase(std::remove_if(unindexed.begin(), unindexed.end(),
                                   [&block](const Slot& slot) { return slot.block == &block; }),
                    unindexed.end());
    // The cells are worked out from the block's present position and shape, so Leave must run
    // before either changes; otherwise the old cells would keep pointing at the block.
    ForEachFieldCell(block, [this, &block](int32_t column, int32_t row) {
        Slot* cell = CellSlots(column, row);
        for (int32_t s = 0; s < slotsPerCell; ++s) {
            if (cell[s].block == &block) {
                cell[s] = Slot{};
            }
        }
        return true;
    });
}

void CellIndex::Place(Block& block, uint32_t order) {
    if (!Enter(block, order)) {
        // Blocks kept here are compared one by one in each question, whatever cells they cover.
        unindexed.push_back({&block, order});
    }
    const auto at =
        std::lower_bound(entries.begin(), entries.end(), order,
                         [](const Entry& entry, uint32_t o) { return entry.order < o; });
    // A number already present means the block was lifted and is coming back: its entry stays and
    // only the position is renewed. With orders 0, 1, 3, placing 3 updates the last entry, while
    // placing 4 adds one after it.
    if (at != entries.end() && at->order == order) {
        at->column = block.column;
        at->row = block.row;
    } else {
        entries.insert(at, Entry{&block, block.column, block.row, order});
    }
}

// The entry stays behind with the old position until Place renews it or Forget erases it. A block
// without an entry gets a new number, so it can be placed like an appended one.
uint32_t CellIndex::Lift(const Block& block) {
    const auto at = std::find_if(entries.begin(), entries.end(),
                                 [&block](const Entry& entry) { return entry.block == &block; });
    const uint32_t order = at != entries.end() ? at->order : nextOrder++;
    Leave(block);
    return order;
}

void CellIndex::Forget(const Block& block) {
    // Lift comes first because it reads the entry; with the entry already erased it would use up a
    // new order number.
    Lift(block);
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&block](const Entry& entry) { return entry.block == &block; }),
                  entries.end());
}

// For a copied index whose pointers still lead to the original's blocks. The twins must be sorted
// and hold a copy of every placed block, as Of answers null for one it lacks, and the originals
// must still stand because Of reads their slots.
void CellIndex::PointAt(const BlockTwins& twins) {
    for (Slot& slot : slots) {
        if (slot.block != nullptr) {
            slot.block = twins.Of(slot.block);
        }
    }
    for (Entry& entry : entries) {
        entry.block = twins.Of(entry.block);
    }
    for (Slot& slot : unindexed) {
        slot.block = twins.Of(slot.block);
    }
    // The room for answers holds the latest answer only until the next question overwrites it.
    contacts.clear();
}

void CellIndex::FindContacts(const Block& block, std::vector<CellContact>& contacts) const {
    contacts.clear();
    ForEachFieldCell(block, [this, &block, &contacts](int32_t column, int32_t row) {
        const Slot* cell = CellSlots(column, row);
        for (int32_t s = 0; s < slotsPerCell; ++s) {
            Block* other = cell[s].block;
            // The block asked about may be in the grid itself and does not meet itself; blocks no
            // longer alive are ignored even before Leave takes them out.
            if (other != nullptr && other != &block && other->alive) {
                CountContact(contacts, other, cell[s].order, 1);
            }
        }
        return true;
    });
    for (const Slot& slot : unindexed) {
        // A block in unindexed has no cells in the grid, since Enter removed them when it failed,
        // so its shared cells are not counted twice.
        const int32_t shared = block.OverlapCount(slot.block);
        if (shared > 0) {
            CountContact(contacts, slot.block, slot.order, shared);
        }
    }
    if (contacts.size() > 1) {
        // The contacts were gathered in the order of the asking block's cells; sorting by number
        // makes the result follow the order of placement instead.
        std::sort(contacts.begin(), contacts.end(),
                  [](const CellContact& a, const CellContact& b) { return a.order < b.order; });
    }
}

bool CellIndex::OverlapsAny(const Block& block) const {
    // The visitor stops at the first living block it meets, so apart is false on a hit and
    // unindexed is then not searched.
    const bool apart = ForEachFieldCell(block, [this, &block](int32_t column, int32_t row) {
        const Slot* cell = CellSlots(column, row);
        for (int32_t s = 0; s < slotsPerCell; ++s) {
            const Block* other = cell[s].block;
            if (other != nullptr && other != &block && other->alive) {
                return false;
            }
        }
        return true;
    });
    return !apart || std::any_of(unindexed.begin(), unindexed.end(),
                                 [&block](const Slot& slot) { return block.Overlaps(slot.block); });
}
