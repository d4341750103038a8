// Field drawing: terrain parallax, the break animation's frame, the score text and the quadrant's
// frame. Every position is in 16-bit screen coordinates; the caller's clip rectangle limits it.
#include "play/field_drawing.h"

#include <sge.h>

#include <algorithm>

#include "shell/ground/game_assets.h"

namespace {

// Turns a field's view, counted in cells, into pixel positions and paints with them. Each terrain
// layer moves by the view's share of its range, scaled to that layer's own travel, so the two
// scroll at different speeds. Blocks and break effects instead follow FieldPixelOrigin, which
// shifts the whole field against its quadrant.
constexpr double viewRangeX = 560.0;  // the greatest view offsets in pixels: 35 and 62 cells
constexpr double viewRangeY = 992.0;

TerrainSource TerrainSourceFor(int32_t viewColumn, int32_t viewRow, double rangeX, double rangeY) {
    // The cast drops the fraction: at view column 10 the near layer gets 160 / 560 * 544 = 155.4,
    // so x is 155.
    return {static_cast<int32_t>(viewColumn * cellSize / viewRangeX * rangeX),
            static_cast<int32_t>(viewRow * cellSize / viewRangeY * rangeY)};
}

void BlitLayer(SDL_Surface* layer, TerrainSource source, int32_t originX, int32_t originY) {
    if (layer == nullptr) {
        return;
    }
    SDL_Rect from{static_cast<Sint16>(source.x), static_cast<Sint16>(source.y), 400, 300};
    // SDL reads only the position of a destination rectangle, so the zero size does not shrink the
    // blit.
    SDL_Rect to{static_cast<Sint16>(originX), static_cast<Sint16>(originY), 0, 0};
    SDL_UpperBlit(layer, &from, GameAssets::screen, &to);
}

}  // namespace

TerrainSource FarTerrainSource(int32_t viewColumn, int32_t viewRow) {
    return TerrainSourceFor(viewColumn, viewRow, 80.0, 348.0);
}

TerrainSource NearTerrainSource(int32_t viewColumn, int32_t viewRow) {
    return TerrainSourceFor(viewColumn, viewRow, 544.0, 996.0);
}

QuadrantOrigin FieldPixelOrigin(const PlayerField& field) {
    const QuadrantOrigin quadrant = QuadrantOriginOf(field.quadrant);
    return {quadrant.x - cellSize * field.viewColumn, quadrant.y - cellSize * field.viewRow};
}

int32_t ShuFrameIndex(int32_t remainingMs, int32_t frameCount) {
    // With half the time left and 10 frames the share is 0.5, giving frame 5; with 0 ms left it is
    // 1, one past the last frame until clamped.
    const double share = (breakEffectMs - remainingMs) / static_cast<double>(breakEffectMs);
    const int32_t frame = static_cast<int32_t>(share * frameCount);
    // Times outside 1..1500 ms (a negative frame time) keep to the first and the last frame.
    return std::min(std::max(frame, 0), frameCount - 1);
}

void DrawTerrain(const PlayerField& field, int32_t originX, int32_t originY) {
    // The far layer goes first; in the other order it would paint over the near one.
    BlitLayer(field.terrainP2, FarTerrainSource(field.viewColumn, field.viewRow), originX, originY);
    BlitLayer(field.terrainP1, NearTerrainSource(field.viewColumn, field.viewRow), originX,
              originY);
}

void BreakEffect::Draw(SDL_Surface* target, int32_t originX, int32_t originY) const {
    const auto frameCount = static_cast<int32_t>(GameAssets::shuFrames.size());
    // With no frames ShuFrameIndex would return -1, so this must return before the lookup.
    if (!active || frameCount == 0) {
        return;
    }
    SDL_Rect to{static_cast<Sint16>(originX + x), static_cast<Sint16>(originY + y), 0, 0};
    SDL_UpperBlit(GameAssets::shuFrames[ShuFrameIndex(remainingMs, frameCount)], nullptr, target,
                  &to);
}

void DrawScoreAndFrame(const PlayerField& field, int32_t originX, int32_t originY) {
    if (GameAssets::font != nullptr) {
        sge_BF_textoutf(GameAssets::screen, GameAssets::font, static_cast<Sint16>(originX + 2),
                        static_cast<Sint16>(originY + 2), const_cast<char*>("Score: %d"),
                        field.score);
    }
    // The second corner is the quadrant's last pixel, hence 399 and 299.
    sge_RectAlpha(GameAssets::screen, static_cast<Sint16>(originX), static_cast<Sint16>(originY),
                  static_cast<Sint16>(originX + 399), static_cast<Sint16>(originY + 299), 255, 255,
                  255, 128);
}
