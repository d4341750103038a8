// The block record: spawning live copies, the cell tests the field step moves blocks with, the load
// sums over the resting relation and the picture that shows the strength lost.
#include "blocks/block.h"

#include <algorithm>
#include <cstdlib>

#include "blocks/block_catalogue.h"
#include "shell/ground/game_assets.h"

namespace {

// Numbers each top-level load evaluation, so that a block carried along several paths (bricks
// bonded over two supporters) is summed once per evaluation instead of once per path. 64 bits never
// wrap in a run.
uint64_t lastLoadEvaluation = 0;

// The load block passes to each of its supports, with the loads of the blocks resting on it, in the
// order and float32 precision of the plain recursion; each block is computed once per evaluation.
float LoadInEvaluation(const Block& block, uint64_t evaluation) {
    if (block.loadEvaluation == evaluation) {
        return block.evaluatedLoad;
    }
    float sum = block.weight;
    for (const Block* above : block.restingBlocks) {
        if (above->alive) {
            sum += LoadInEvaluation(*above, evaluation);
        }
    }
    const float load = block.supportCount == 0 ? sum : sum / block.supportCount;
    block.loadEvaluation = evaluation;
    block.evaluatedLoad = load;
    return load;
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

std::unique_ptr<Block> Block::SpawnFrom(int32_t bottomRow, int32_t prototypeIndex) {
    const BlockCatalogue& catalogue = GameAssets::blockCatalogue;
    // Without prototypes, or with an index outside the catalogue, there is nothing to copy.
    if (catalogue.empty() || prototypeIndex < -1 ||
        prototypeIndex >= static_cast<int32_t>(catalogue.size())) {
        return nullptr;
    }
    auto block = std::make_unique<Block>();
    if (prototypeIndex == -1) {
        const unsigned r = static_cast<unsigned>(rand());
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

uint64_t StartLoadEvaluation() {
    return ++lastLoadEvaluation;
}

float PressureInEvaluation(const Block& block, uint64_t evaluation) {
    if (block.supportCount == 0) {
        return 0.0f;
    }
    float sum = 0.0f;
    for (const Block* above : block.restingBlocks) {
        if (above->alive) {
            sum += LoadInEvaluation(*above, evaluation);
        }
    }
    return sum / block.contactCells;
}

float Block::TransmittedLoad() const {
    return LoadInEvaluation(*this, StartLoadEvaluation());
}

float Block::Pressure() const {
    return PressureInEvaluation(*this, StartLoadEvaluation());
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
