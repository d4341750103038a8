// The block record: spawning live copies, the cell tests the field step moves blocks with, the load
// sums over the resting relation and the picture that shows the strength lost.
#include "blocks/block.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "blocks/block_catalogue.h"
#include "blocks/block_draws.h"
#include "shell/ground/game_assets.h"

namespace {

// Where the load sums keep the loads of an evaluation: a pile's memo by slot, or one call's own.
struct SlotLoads {
    LoadMemo& memo;

    bool Find(const Block& block, float& load) const {
        const auto slot = static_cast<size_t>(block.pileSlot);
        if (block.pileSlot < 0 || slot >= memo.loads.size() ||
            memo.evaluatedIn[slot] != memo.evaluation) {
            return false;
        }
        load = memo.loads[slot];
        return true;
    }
    void Keep(const Block& block, float load) {
        const auto slot = static_cast<size_t>(block.pileSlot);
        if (block.pileSlot >= 0 && slot < memo.loads.size()) {
            memo.evaluatedIn[slot] = memo.evaluation;
            memo.loads[slot] = load;
        }
    }
};

struct CallLoads {
    std::unordered_map<const Block*, float> loads;

    bool Find(const Block& block, float& load) const {
        const auto found = loads.find(&block);
        if (found == loads.end()) {
            return false;
        }
        load = found->second;
        return true;
    }
    void Keep(const Block& block, float load) { loads[&block] = load; }
};

// The load block passes to each of its supports, with the loads of the blocks resting on it, in the
// order and float32 precision of the plain recursion; each block is computed once per evaluation.
template <typename Loads>
float LoadWith(const Block& block, Loads& kept) {
    float load = 0.0f;
    if (kept.Find(block, load)) {
        return load;
    }
    float sum = block.weight;
    for (const Block* above : block.restingBlocks) {
        if (above->alive) {
            sum += LoadWith(*above, kept);
        }
    }
    load = block.supportCount == 0 ? sum : sum / block.supportCount;
    kept.Keep(block, load);
    return load;
}

template <typename Loads>
float PressureWith(const Block& block, Loads& kept) {
    if (block.supportCount == 0) {
        return 0.0f;
    }
    float sum = 0.0f;
    for (const Block* above : block.restingBlocks) {
        if (above->alive) {
            sum += LoadWith(*above, kept);
        }
    }
    return sum / block.contactCells;
}

// The field cells of the two grids do not meet at all: no cell can be solid in both.
bool GridsApart(const Block& a, const Block& b) {
    return a.column + a.width <= b.column || b.column + b.width <= a.column ||
           a.row + a.height <= b.row || b.row + b.height <= a.row;
}

// Counts the field cells solid in both blocks; with stopAtFirst the count ends at 1.
int32_t CountSharedCells(const Block& block, const Block* other, bool stopAtFirst) {
    if (other == nullptr || other == &block || !other->alive || GridsApart(block, *other)) {
        return 0;
    }
    // Only the cells where the two grids meet can be solid in both; the scan keeps its order.
    const int32_t firstY = std::max(0, other->row - block.row);
    const int32_t endY = std::min(block.height, other->row + other->height - block.row);
    const int32_t firstX = std::max(0, other->column - block.column);
    const int32_t endX = std::min(block.width, other->column + other->width - block.column);
    int32_t count = 0;
    for (int32_t y = firstY; y < endY; ++y) {
        for (int32_t x = firstX; x < endX; ++x) {
            if (block.IsSolid(x, y) &&
                other->IsSolid(block.column + x - other->column, block.row + y - other->row)) {
                ++count;
                if (stopAtFirst) {
                    return count;
                }
            }
        }
    }
    return count;
}

}  // namespace

std::unique_ptr<Block> Block::SpawnFrom(int32_t bottomRow, int32_t prototypeIndex,
                                        BlockDraws& draws) {
    const BlockCatalogue& catalogue = GameAssets::blockCatalogue;
    // Without prototypes, or with an index outside the catalogue, there is nothing to copy.
    if (catalogue.empty() || prototypeIndex < -1 ||
        prototypeIndex >= static_cast<int32_t>(catalogue.size())) {
        return nullptr;
    }
    auto block = std::make_unique<Block>();
    if (prototypeIndex == -1) {
        const unsigned r = static_cast<unsigned>(DrawBlockNumber(draws));
        prototypeIndex = static_cast<int32_t>(r % static_cast<unsigned>(catalogue.size()));
    }
    block->CopyShapeFrom(*catalogue[prototypeIndex]);
    block->row = bottomRow - block->height;
    block->column = fieldColumns / 2 - block->width / 2;
    return block;
}

void Block::CopyShapeFrom(const Block& prototype) {
    width = prototype.width;
    height = prototype.height;
    cells = prototype.cells;
    weight = prototype.weight;
    capacity = prototype.capacity;
    image = prototype.image;
    damageImages = prototype.damageImages;
    strength = prototype.strength;
    initialStrength = prototype.strength;
}

bool Block::IsSolid(int32_t col, int32_t gridRow) const {
    if (col < 0 || gridRow < 0 || col >= width || gridRow >= height) {
        return false;
    }
    return cells[col + gridRow * width] == 1;
}

bool Block::Overlaps(const Block* other) const {
    return CountSharedCells(*this, other, true) > 0;
}

int32_t Block::OverlapCount(const Block* other) const {
    return CountSharedCells(*this, other, false);
}

void LoadMemo::Resize(size_t count) {
    evaluatedIn.resize(count, 0);
    loads.resize(count, 0.0f);
}

float PressureInMemo(const Block& block, LoadMemo& memo) {
    SlotLoads kept{memo};
    return PressureWith(block, kept);
}

float Block::TransmittedLoad() const {
    CallLoads kept;
    return LoadWith(*this, kept);
}

float Block::Pressure() const {
    CallLoads kept;
    return PressureWith(*this, kept);
}

bool Block::TakeOverloadBegan() {
    if (!overloadBegan) {
        return false;
    }
    overloadBegan = false;
    return true;
}

SDL_Surface* Block::CurrentImage() const {
    if (!(initialStrength > strength) || damageImages.empty()) {
        return image;
    }
    const float count = static_cast<float>(damageImages.size());
    const float share = (initialStrength - strength) / initialStrength * count;
    // A strength lost so nearly whole that the share rounds up to the count shows the last picture.
    if (!(share < count)) {
        return damageImages.back();
    }
    return damageImages[share > 0.0f ? static_cast<size_t>(share) : 0];
}

void Block::Draw(SDL_Surface* target, int32_t originX, int32_t originY) const {
    if (!alive) {
        return;
    }
    SDL_Rect destination{static_cast<Sint16>(originX + column * cellSize),
                         static_cast<Sint16>(originY + row * cellSize), 0, 0};
    SDL_UpperBlit(CurrentImage(), nullptr, target, &destination);
}
