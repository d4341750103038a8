// The block record: one rigid piece of square cells with weight, capacity and strength, and the
// shape and load operations the field step builds on. Prototypes come from the block file; live
// copies share their pictures.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
    // Memo of one load evaluation: the evaluation that last computed this block's transmitted load
    // and that load. Read and written only by the load sums.
    mutable uint64_t loadEvaluation = 0;
    mutable float evaluatedLoad = 0.0f;
    // The version of its field's pile under which the settle pass last counted this block's
    // supports: while the pile keeps that version, a new count would find the same.
    uint64_t supportsCountedAt = 0;

    // A live copy of prototype prototypeIndex (-1: random) whose lowest grid row is bottomRow - 1,
    // centred on column 30.
    static std::unique_ptr<Block> SpawnFrom(int32_t bottomRow, int32_t prototypeIndex);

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

// Starts a load evaluation: the loads computed under its number are kept on the blocks and reused
// by every later sum under the same number, so the caller starts a new one whenever a weight, a
// resting list, a support count or a block's life has changed since.
uint64_t StartLoadEvaluation();
// Block::Pressure computed within evaluation: the same value, bit for bit, as a fresh one.
float PressureInEvaluation(const Block& block, uint64_t evaluation);
