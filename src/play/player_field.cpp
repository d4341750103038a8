// A player's field for a match and the match's list of fields: construction, the resets between
// games and matches, the pile's score, the removal of broken blocks, and the break effect's
// placement and timing.
#include "play/player_field.h"

#include "shell/ground/game_assets.h"

QuadrantOrigin QuadrantOriginOf(int32_t quadrant) {
    switch (quadrant) {
        case 2:
            return {400, 0};
        case 3:
            return {0, 300};
        case 4:
            return {400, 300};
        default:
            return {0, 0};
    }
}

void BreakEffect::Start(const Block& block) {
    // Every shu frame is centred by the first one's size; without frames the corner is the centre.
    const SDL_Surface* first = GameAssets::shuFrames.empty() ? nullptr : GameAssets::shuFrames[0];
    const int32_t firstWidth = first != nullptr ? first->w : 0;
    const int32_t firstHeight = first != nullptr ? first->h : 0;
    x = cellSize * block.column + static_cast<int32_t>(block.width * 0.5 * cellSize) -
        firstWidth / 2;
    y = cellSize * block.row + static_cast<int32_t>(block.height * 0.5 * cellSize) -
        firstHeight / 2;
    remainingMs = breakEffectMs;
    active = true;
}

void BreakEffect::Tick(int32_t elapsedMs) {
    if (!active) {
        return;
    }
    remainingMs -= elapsedMs;
    if (remainingMs <= 0) {
        active = false;
    }
}

PlayerField::PlayerField(int32_t quadrant, int32_t controlSet)
    : quadrant(quadrant), controlSet(controlSet) {}

// Every member is named here: one added to the field must be copied here too. The falling block
// is in no list of the pile and no block rests on it (blocks are registered on the blocks they
// meet only once these have landed), so it is copied as it stands.
PlayerField::PlayerField(const PlayerField& other, BlockTwins&& twins)
    : pile(other.pile, &twins),
      fallingBlock(other.fallingBlock ? std::make_unique<Block>(*other.fallingBlock) : nullptr),
      score(other.score),
      totalScore(other.totalScore),
      wins(other.wins),
      fallTimer(other.fallTimer),
      viewColumn(other.viewColumn),
      viewRow(other.viewRow),
      spawnRow(other.spawnRow),
      quadrant(other.quadrant),
      controlSet(other.controlSet),
      leftHeld(other.leftHeld),
      rightHeld(other.rightHeld),
      moveDelay(other.moveDelay),
      terrainP1(other.terrainP1),
      terrainP2(other.terrainP2),
      stepLanded(other.stepLanded),
      stepCracked(other.stepCracked),
      stepWon(other.stepWon),
      stepElapsedMs(other.stepElapsedMs) {
    for (const auto& effect : other.breakEffects) {
        breakEffects.push_back(std::make_unique<BreakEffect>(*effect));
    }
    for (const Block* broken : other.stepBroken) {
        stepBroken.push_back(twins.Of(broken));
    }
}

PlayerField& PlayerField::operator=(const PlayerField& other) {
    if (this != &other) {
        *this = PlayerField(other);
    }
    return *this;
}

void PlayerField::ResetForGame() {
    fallingBlock.reset();
    stepBroken.clear();
    pile.Clear();
    breakEffects.clear();
    spawnRow = fieldRows - 12;
    moveDelay = 0;
    fallTimer = fallIntervalMs;
    score = 0;
    // No step of this game yet: the game before's last one (its win) leaves nothing to show.
    stepLanded = false;
    stepCracked = false;
    stepWon = false;
}

void PlayerField::ResetForMatch() {
    ResetForGame();
    totalScore = 0;
    wins = 0;
}

int32_t PlayerField::PileScore() const {
    int32_t sum = 0;
    for (const auto& block : pile.placedBlocks) {
        if (block->alive) {
            sum += 10 + 10 * (fieldRows - block->row);
        }
    }
    return sum;
}

void PlayerField::RemoveBrokenBlocks() {
    // Broken blocks move to the pile's broken list: resting lists of the pile may still name them.
    pile.RemoveBroken();
}

void PlayerField::ApplyControls(const FieldControls& controls) {
    leftHeld = controls.leftHeld;
    rightHeld = controls.rightHeld;
}
