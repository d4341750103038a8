// The presentation phase of a field's step: the picture of the quadrant and the two sounds, drawn
// and played from what the rules phase recorded, in the order the step has always shown them.
#include <SDL.h>

#include "play/field_drawing.h"
#include "play/field_sound.h"
#include "play/player_field.h"
#include "shell/ground/game_assets.h"

// Rules and picture in one call: a step whose rules return false skips the presentation and passes
// the false on.
bool PlayerField::Step(int32_t elapsedMs, BlockDraws& draws) {
    if (!StepRules(elapsedMs, draws)) {
        return false;
    }
    Present();
    return true;
}

// Finished effects leave only from the back, so one that ends before a later effect stays in the
// list until that one has gone. New effects are started before the ticking loop and so already
// advance by this step's time.
void PlayerField::AdvanceBreakEffects() {
    while (!breakEffects.empty() && !breakEffects.back()->active) {
        breakEffects.pop_back();
    }
    for (const Block* broken : stepBroken) {
        breakEffects.push_back(std::make_unique<BreakEffect>());
        breakEffects.back()->Start(*broken);
    }
    for (const auto& effect : breakEffects) {
        effect->Tick(stepElapsedMs);
    }
}

void PlayerField::Present() {
    // The rules return early on a win, before any settle pass, so effects stand still and nothing
    // is painted.
    if (stepWon) {
        return;
    }
    AdvanceBreakEffects();
    const QuadrantOrigin origin = QuadrantOriginOf(quadrant);
    SDL_Rect quadrantRect{static_cast<Sint16>(origin.x), static_cast<Sint16>(origin.y), 400, 300};
    // Blocks reaching past the view must not paint neighbouring quadrants. The clip stays set on
    // return.
    SDL_SetClipRect(GameAssets::screen, &quadrantRect);
    DrawTerrain(*this, origin.x, origin.y);
    const QuadrantOrigin fieldOrigin = FieldPixelOrigin(*this);
    if (fallingBlock) {
        fallingBlock->Draw(GameAssets::screen, fieldOrigin.x, fieldOrigin.y);
    }
    // stepLanded is also true when a block broke in the first settle pass.
    if (GameAssets::audioEnabled && stepLanded) {
        PlayFieldSound(GameAssets::hitSound, origin.x);
    }
    for (const auto& placed : pile.placedBlocks) {
        placed->Draw(GameAssets::screen, fieldOrigin.x, fieldOrigin.y);
    }
    for (const auto& effect : breakEffects) {
        effect->Draw(GameAssets::screen, fieldOrigin.x, fieldOrigin.y);
    }
    DrawScoreAndFrame(*this, origin.x, origin.y);
    if (GameAssets::audioEnabled && stepCracked) {
        PlayFieldSound(GameAssets::breakingSound, origin.x);
    }
}
