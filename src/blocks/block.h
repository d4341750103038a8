// The block record: one rigid piece of square cells with weight, capacity and strength, and the
// shape and load operations the field step builds on. Prototypes come from the block file; live
// copies share their pictures.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "blocks/block_draws.h"

// Field geometry: columns 0..59 from the left, rows 0..79 from the top, the floor below row 79.
constexpr int32_t fieldColumns = 60;
constexpr int32_t fieldRows = 80;
constexpr int32_t cellSize = 16;

struct Block {
    bool alive = true;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<int32_t> cells;  // width x height, row by row from the top; 1 = solid
    float weight = 0.0f;
    float capacity = 0.0f;
    float strength = 0.0f;
    float initialStrength = 0.0f;
    bool overloaded = false;
    bool overloadBegan = false;
    int32_t column = 0;
    int32_t row = 0;
    int32_t supportCount = 0;
    int32_t contactCells = 0;
    std::vector<Block*> restingBlocks;  // not owned
    std::string imageName;
    SDL_Surface* image = nullptr;
    std::vector<SDL_Surface*> damageImages;
    // Its place among the blocks its pile has taken in, -1 outside a pile: the pile keeps what it
    // knows of the block (its load in the current evaluation, when its supports were counted)
    // under it.
    int32_t pileSlot = -1;

    // A live copy of prototype prototypeIndex (-1: the next of draws) whose lowest grid row is
    // bottomRow - 1, centred on column 30.
    static std::unique_ptr<Block> SpawnFrom(int32_t bottomRow, int32_t prototypeIndex,
                                            BlockDraws& draws);

    void CopyShapeFrom(const Block& prototype);
    bool IsSolid(int32_t col, int32_t gridRow) const;
    bool Overlaps(const Block* other) const;
    int32_t OverlapCount(const Block* other) const;
    float TransmittedLoad() const;
    float Pressure() const;
    bool TakeOverloadBegan();
    // The picture Draw shows: image, or the damage picture for the strength lost so far.
    SDL_Surface* CurrentImage() const;
    void Draw(SDL_Surface* target, int32_t originX, int32_t originY) const;
};

// The loads of one load evaluation by pile slot, so that a block carried along several paths
// (bricks bonded over two supporters) is summed once per evaluation instead of once per path. Its
// owner starts a new evaluation whenever a weight, a resting list, a support count or a block's
// life has changed since.
struct LoadMemo {
    uint64_t evaluation = 1;
    // By slot: the evaluation the slot's load was computed in, and that load.
    std::vector<uint64_t> evaluatedIn;
    std::vector<float> loads;

    void StartEvaluation() { ++evaluation; }
    // Room for slots 0..count - 1.
    void Resize(size_t count);
};

// Block::Pressure computed within the memo's evaluation: the same value, bit for bit, as a fresh
// one. Blocks without a slot in the memo are summed afresh.
float PressureInMemo(const Block& block, LoadMemo& memo);
