// Where a field paints: terrain windows for a view, the field origin in a quadrant, the break
// animation's frame, the quadrant's frame and clip, which sound a step plays and its panning.
#include "play/field_drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/field_sound.h"
#include "play/player_field.h"
#include "shell/ground/game_assets.h"
#include "support/play_fixtures.h"

namespace {

// One view and the top-left corners expected of the windows cut from the far and the near terrain
// picture, in picture pixels.
struct TerrainCase {
    int32_t viewColumn;
    int32_t viewRow;
    TerrainSource far;
    TerrainSource near;
};

class TerrainSourceTest : public testing::TestWithParam<TerrainCase> {};

// The view is in cells and the results are in pixels. The far layer moves fewer pixels per cell
// than the near one, which gives the depth.
TEST_P(TerrainSourceTest, LayersMoveAtTheirOwnRates) {
    const TerrainCase c = GetParam();
    const TerrainSource far = FarTerrainSource(c.viewColumn, c.viewRow);
    const TerrainSource near = NearTerrainSource(c.viewColumn, c.viewRow);
    EXPECT_EQ(far.x, c.far.x);
    EXPECT_EQ(far.y, c.far.y);
    EXPECT_EQ(near.x, c.near.x);
    EXPECT_EQ(near.y, c.near.y);
}

// The expected numbers are the view's share of each picture's spare size, rounded down. At 35, 62
// the 400 x 300 window touches the far edges: 480 - 400 = 80 and 648 - 300 = 348 for the far
// picture, 944 - 400 = 544 and 1296 - 300 = 996 for the near one. Column 17 gives 17 * 80 / 35 =
// 38.8, so 38, and 17 * 544 / 35 = 264.2, so 264.
INSTANTIATE_TEST_SUITE_P(Views, TerrainSourceTest,
                         testing::Values(TerrainCase{0, 0, {0, 0}, {0, 0}},
                                         TerrainCase{35, 62, {80, 348}, {544, 996}},
                                         TerrainCase{17, 31, {38, 174}, {264, 498}},
                                         TerrainCase{1, 1, {2, 5}, {15, 16}}));

// Each pixel of a coded picture holds its own position: x in the upper 12 bits, y in the lower.
SDL_Surface* CodedPicture(int32_t width, int32_t height) {
    SDL_Surface* picture = MakeFilledSurface(width, height, 0);
    for (int32_t y = 0; y < height; ++y) {
        // The pitch counts bytes and may include padding, so the row is found through a byte
        // pointer before it is read as 32-bit pixels.
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch);
        for (int32_t x = 0; x < width; ++x) {
            row[x] = static_cast<Uint32>(x) << 12 | static_cast<Uint32>(y);
        }
    }
    return picture;
}

// Must pack a position exactly as CodedPicture does: a screen pixel equal to Code(x, y) then
// proves which picture pixel was copied there.
Uint32 Code(int32_t x, int32_t y) {
    return static_cast<Uint32>(x) << 12 | static_cast<Uint32>(y);
}

TEST(DrawTerrain, BlitsEachLayersWindowIntoTheQuadrant) {
    OpenTestScreen();
    PlayerField field(4, 4);
    field.viewColumn = 17;
    field.viewRow = 31;
    // With the far picture alone, the far window is what shows. Its corner 38, 174 is the one the
    // table above gives for view 17, 31.
    field.terrainP2 = CodedPicture(480, 648);
    DrawTerrain(field, 400, 300);
    EXPECT_EQ(ScreenPixel(400, 300), Code(38, 174));
    EXPECT_EQ(ScreenPixel(799, 599), Code(38 + 399, 174 + 299));
    EXPECT_EQ(ScreenPixel(399, 300), 0u);

    // The near picture covers the whole quadrant, so its codes must replace the far ones: it is
    // painted second.
    field.terrainP1 = CodedPicture(944, 1296);
    DrawTerrain(field, 400, 300);
    EXPECT_EQ(ScreenPixel(400, 300), Code(264, 498));
    EXPECT_EQ(ScreenPixel(799, 599), Code(264 + 399, 498 + 299));
    SDL_FreeSurface(field.terrainP1);
    SDL_FreeSurface(field.terrainP2);
}

TEST(FieldPixelOrigin, QuadrantFourViewTenFifty) {
    OpenTestScreen();
    PlayerField field(4, 4);
    field.viewColumn = 10;
    field.viewRow = 50;
    const QuadrantOrigin origin = FieldPixelOrigin(field);
    // A cell is 16 pixels, so a view at column 10, row 50 shifts the field by 160 and 800 from the
    // quadrant's corner at 400, 300. The origin may lie off the screen, here at 240, -500.
    EXPECT_EQ(origin.x, 400 - 160);
    EXPECT_EQ(origin.y, 300 - 800);

    auto block = MakeShape({"#"});
    GivePictures(*block, 0xabcdef);
    block->column = 12;
    block->row = 55;
    SDL_Rect quadrant{400, 300, 400, 300};
    // The cut at the quadrant's edge comes from the surface's clip, so it has to be set before the
    // blocks are drawn.
    SDL_SetClipRect(GameAssets::screen, &quadrant);
    block->Draw(GameAssets::screen, origin.x, origin.y);
    // Column 12 lands at 240 + 12 * 16 = 432 and row 55 at -500 + 55 * 16 = 380; the single cell
    // ends at 447, 395.
    EXPECT_EQ(ScreenPixel(432, 380), 0xabcdefu);
    EXPECT_EQ(ScreenPixel(447, 395), 0xabcdefu);
    EXPECT_EQ(ScreenPixel(431, 380), 0u);
    EXPECT_EQ(ScreenPixel(432, 379), 0u);

    // A block straddling the quadrant's corner is cut at it.
    auto square = MakeShape({"##", "##"});
    GivePictures(*square, 0xabcdef);
    // One cell left of and above the view: the square covers 384..415 by 284..315, and only the
    // part from 400, 300 on may show.
    square->column = 9;
    square->row = 49;
    square->Draw(GameAssets::screen, origin.x, origin.y);
    EXPECT_EQ(ScreenPixel(392, 292), 0u);
    EXPECT_EQ(ScreenPixel(400, 300), 0xabcdefu);
    EXPECT_EQ(ScreenPixel(415, 315), 0xabcdefu);
    FreePictures(*block);
    FreePictures(*square);
}

TEST(ShuFrameIndex, EachOfThirtyFramesShowsForFiftyMilliseconds) {
    // The argument is the time left of 1500 ms, so the index grows as it shrinks: 1451 left is 49
    // ms in, still frame 0, and 1449 left is 51 ms in, frame 1.
    const std::pair<int32_t, int32_t> cases[] = {{1500, 0}, {1451, 0}, {1449, 1},
                                                 {51, 28},  {49, 29},  {1, 29}};
    for (const auto& [remainingMs, frame] : cases) {
        EXPECT_EQ(ShuFrameIndex(remainingMs, 30), frame) << remainingMs;
    }
}

TEST(BreakEffectDraw, DrawsTheFrameAtTheEffectsPlaceWhileActive) {
    OpenTestScreen();
    for (Uint32 k = 0; k < 30; ++k) {
        // A colour of its own for each frame lets one pixel tell which frame was drawn.
        GameAssets::shuFrames.push_back(MakeFilledSurface(4, 4, 0x100000 + k));
    }
    BreakEffect effect;
    effect.x = 30;
    effect.y = 40;
    effect.remainingMs = 1449;
    effect.active = true;
    // The offset is added to the effect's place: 30 - 10 = 20 and 40 + 100 = 140.
    effect.Draw(GameAssets::screen, -10, 100);
    EXPECT_EQ(ScreenPixel(20, 140), 0x100001u);
    EXPECT_EQ(ScreenPixel(19, 140), 0u);
    effect.remainingMs = 49;
    effect.Draw(GameAssets::screen, -10, 100);
    EXPECT_EQ(ScreenPixel(20, 140), 0x100000u + 29);
    // A fresh screen, since the pixel looked at still holds the last frame drawn.
    OpenTestScreen();
    effect.active = false;
    effect.Draw(GameAssets::screen, -10, 100);
    EXPECT_EQ(ScreenPixel(20, 140), 0u);
    for (SDL_Surface* frame : GameAssets::shuFrames) {
        SDL_FreeSurface(frame);
    }
    // The list is shared by the whole program, so it must not keep pointers to the freed frames.
    GameAssets::shuFrames.clear();
}

TEST(DrawScoreAndFrame, OutlinesTheQuadrantOnItsOutermostPixels) {
    OpenTestScreen();
    PlayerField field(2, 2);
    DrawScoreAndFrame(field, 400, 0);
    const Uint32 halfWhite = 0x7f7f7f;
    for (auto [x, y] : {std::pair{400, 150}, {799, 150}, {600, 0}, {600, 299}}) {
        EXPECT_EQ(ScreenPixel(x, y), halfWhite) << x << "," << y;
    }
    // The neighbours on both sides stay black: the line is one pixel thick and lies inside the
    // quadrant.
    for (auto [x, y] : {std::pair{399, 150}, {401, 150}, {600, 1}, {600, 300}, {798, 150}}) {
        EXPECT_EQ(ScreenPixel(x, y), 0u) << x << "," << y;
    }
}

TEST(FieldStepClip, LeavesTheClipOnTheQuadrantAndPaintsNothingOutside) {
    OpenTestScreen();
    std::vector<std::unique_ptr<Block>> prototypes;
    // With a single prototype in the catalogue, the falling block is known whatever is drawn.
    prototypes.push_back(MakeShape({"##"}));
    GivePictures(*prototypes.back(), 0xffffff);
    TestCatalogue catalogue(std::move(prototypes));
    PlayerField field(3, 3);
    field.ResetForGame();
    BlockDraws draws;
    ASSERT_TRUE(field.Step(0, draws));
    SDL_Rect clip;
    SDL_GetClipRect(GameAssets::screen, &clip);
    EXPECT_EQ(clip.x, 0);
    EXPECT_EQ(clip.y, 300);
    EXPECT_EQ(clip.w, 400);
    EXPECT_EQ(clip.h, 300);
    // The falling block at column 29 with the view at 17 shows 12 columns right of the edge.
    const QuadrantOrigin origin = FieldPixelOrigin(field);
    const int32_t blockX = origin.x + 16 * field.fallingBlock->column;
    const int32_t blockY = origin.y + 16 * field.fallingBlock->row;
    EXPECT_EQ(blockX, 192);
    EXPECT_EQ(ScreenPixel(blockX + 1, blockY + 1), 0xffffffu);
    // Row 299 and column 400 are the first pixels beyond the quadrant's top and right edges.
    for (int32_t x = 0; x < 800; ++x) {
        ASSERT_EQ(ScreenPixel(x, 299), 0u) << x;
    }
    for (int32_t y = 300; y < 600; ++y) {
        ASSERT_EQ(ScreenPixel(400, y), 0u) << y;
    }
}

// The chunks playing on the mixer's channels.
std::vector<const Mix_Chunk*> PlayingChunks() {
    std::vector<const Mix_Chunk*> playing;
    // Passing -1 only asks for the number of channels. The result is in channel order, which the
    // comparison with the expected list depends on.
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
        // The mixer still returns a channel's last chunk after it ended, so the channel must be
        // checked for playing first.
        if (Mix_Playing(channel)) {
            playing.push_back(Mix_GetChunk(channel));
        }
    }
    return playing;
}

TEST(FieldSounds, ALandingSoundsTheHitAndACrackTheBreaking) {
    OpenTestScreen();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
    ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024), 0);
    // Two seconds of silence each: still playing when looked at.
    std::vector<Uint8> silence(22050 * 4 * 2, 0);
    // The chunk points into the buffer without copying it, so the buffer must outlive both chunks.
    // Two chunks over the same silence are still told apart by their addresses.
    Mix_Chunk* hit = Mix_QuickLoad_RAW(silence.data(), static_cast<Uint32>(silence.size()));
    Mix_Chunk* breaking = Mix_QuickLoad_RAW(silence.data(), static_cast<Uint32>(silence.size()));
    GameAssets::hitSound = hit;
    GameAssets::breakingSound = breaking;
    GameAssets::audioEnabled = true;
    PlayerField field(1, 1);
    field.ResetForGame();
    struct Case {
        bool landed, cracked;
        std::vector<const Mix_Chunk*> heard;
    };
    for (const Case& c : {Case{true, false, {hit}}, Case{false, true, {breaking}},
                          Case{true, true, {hit, breaking}}, Case{false, false, {}}}) {
        SCOPED_TRACE(std::to_string(c.landed) + " " + std::to_string(c.cracked));
        // The step's flags are set by hand, so Present alone decides what is heard.
        field.stepLanded = c.landed;
        field.stepCracked = c.cracked;
        field.Present();
        EXPECT_EQ(PlayingChunks(), c.heard);
        // Without the halt, the two-second sounds of one case would be counted in the next.
        Mix_HaltChannel(-1);
    }
    GameAssets::audioEnabled = false;
    // The shared pointers are cleared before the chunks they name are freed.
    GameAssets::hitSound = nullptr;
    GameAssets::breakingSound = nullptr;
    Mix_FreeChunk(hit);
    Mix_FreeChunk(breaking);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The argument is the quadrant's left edge on the screen, 0 or 400; the two sides mirror each
// other and the quieter one is still heard.
TEST(PanningFor, LeftQuadrantsSoundLouderOnTheLeft) {
    EXPECT_EQ(PanningFor(0).left, 255);
    EXPECT_EQ(PanningFor(0).right, 64);
    EXPECT_EQ(PanningFor(400).left, 64);
    EXPECT_EQ(PanningFor(400).right, 255);
}

}  // namespace
