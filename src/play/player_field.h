// One player's field for a match: the pile, the falling block, its timers, view, scores, quadrant
// and keys, and the break effects under way.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "blocks/block.h"
#include "play/cell_index.h"

constexpr int32_t fallIntervalMs = 200;
constexpr int32_t breakEffectMs = 1500;

struct QuadrantOrigin {
    int32_t x;
    int32_t y;
};

// Screen origin of quadrant 1..4.
QuadrantOrigin QuadrantOriginOf(int32_t quadrant);

struct BreakEffect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t remainingMs = 0;
    bool active = false;

    void Start(const Block& block);
    void Tick(int32_t elapsedMs);
    void Draw(SDL_Surface* target, int32_t originX, int32_t originY) const;
};

struct PlayerField {
    std::vector<std::unique_ptr<Block>> placedBlocks;
    std::unique_ptr<Block> fallingBlock;
    int32_t score = 0;
    int32_t totalScore = 0;
    int32_t wins = 0;
    int32_t fallTimer = 0;
    int32_t viewColumn = 0;
    int32_t viewRow = 0;
    int32_t spawnRow = 0;
    int32_t quadrant = 1;
    int32_t controlSet = 1;
    bool leftHeld = false;
    bool rightHeld = false;
    int32_t moveDelay = 0;
    SDL_Surface* terrainP1 = nullptr;
    SDL_Surface* terrainP2 = nullptr;
    std::vector<std::unique_ptr<BreakEffect>> breakEffects;
    // Blocks that broke and left placedBlocks: other blocks' resting lists may still name them, so
    // they live until the next reset.
    std::vector<std::unique_ptr<Block>> brokenBlocks;
    // The landed and cracked flags of the latest step: they decide whether the hit and the breaking
    // sound play, and stay readable when audio is off. A step that ends the game clears both.
    bool stepLanded = false;
    bool stepCracked = false;
    // The alive placed blocks by the cells they cover; the step keeps it current.
    CellIndex cellIndex;

    PlayerField(int32_t quadrant, int32_t controlSet);

    void ResetForGame();
    void ResetForMatch();
    int32_t PileScore() const;
    void RemoveBrokenBlocks();
    void ReadControls();
    bool Step(int32_t elapsedMs);
    // Moves the falling block one column (-1 left, +1 right) unless a placed block or the field's
    // edge is in the way; a move arms moveDelay.
    void TrySideways(int32_t direction);
};
