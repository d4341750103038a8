// One player's field for a match: the pile, the falling block, its timers, view, scores, quadrant
// and keys, and the break effects under way.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "blocks/block.h"
#include "play/frame_command.h"
#include "play/pile.h"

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
    // The placed blocks (pile.placedBlocks), the broken ones kept until the next reset and their
    // index; changed only through the pile's own operations.
    Pile pile;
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
    // The keys the rules read: a frame's command sets them (ApplyControls).
    bool leftHeld = false;
    bool rightHeld = false;
    int32_t moveDelay = 0;
    SDL_Surface* terrainP1 = nullptr;
    SDL_Surface* terrainP2 = nullptr;
    std::vector<std::unique_ptr<BreakEffect>> breakEffects;
    // What the latest rules step left for its presentation. The landed and cracked flags decide
    // whether the hit and the breaking sound play, and stay readable when audio is off; a step
    // that ends the game clears both and sets stepWon, and then shows nothing.
    bool stepLanded = false;
    bool stepCracked = false;
    bool stepWon = false;
    // The step's elapsed time, by which the break animations run on.
    int32_t stepElapsedMs = 0;
    // The blocks that broke in the step's first settle pass, in pile order: each starts a break
    // animation where it stood. They stay allocated (pile.brokenBlocks) until the next reset.
    std::vector<const Block*> stepBroken;

    PlayerField(int32_t quadrant, int32_t controlSet);
    // A field of its own, as the original stands: its pile, falling block and break animations
    // copied, and what the copy keeps of its blocks pointed at its own copies.
    PlayerField(const PlayerField& other) : PlayerField(other, BlockTwins{}) {}
    PlayerField& operator=(const PlayerField& other);
    PlayerField(PlayerField&&) noexcept = default;
    PlayerField& operator=(PlayerField&&) noexcept = default;

    void ResetForGame();
    void ResetForMatch();
    int32_t PileScore() const;
    void RemoveBrokenBlocks();
    void ApplyControls(const FieldControls& controls);
    // The rules phase and then the presentation phase; false when this field won the game.
    bool Step(int32_t elapsedMs, BlockDraws& draws);
    // The rules of one frame: moves, lands, spawns (a new block from the match's draws), settles,
    // breaks and scores, and records what the picture and the sounds need. Never draws, sounds or
    // reads anything of GameAssets but the block catalogue. False when this field won the game
    // (wins has been counted).
    bool StepRules(int32_t elapsedMs, BlockDraws& draws);
    // Shows the latest rules step: starts, runs on and draws the break animations, draws the
    // quadrant and plays the hit and breaking sounds (while audio is on); nothing after a winning
    // step. Leaves the screen's clip rectangle on the quadrant.
    void Present();
    // The break animations' part of Present, without drawing: drops the finished ones at the end
    // of the list, starts one for each block of stepBroken and runs all on by stepElapsedMs.
    void AdvanceBreakEffects();
    // Moves the falling block one column (-1 left, +1 right) unless a placed block or the field's
    // edge is in the way; a move arms moveDelay.
    void TrySideways(int32_t direction);

  private:
    // The copy, with room for where the pile's blocks went.
    PlayerField(const PlayerField& other, BlockTwins&& twins);
};
