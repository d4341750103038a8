// The pictures of a played game, frame by frame: a four-player game with scripted keys and frame
// times on the real pictures and the small block set (landings, cracks, breaks and their
// animations) is stepped on the dummy screen, and after every frame a checksum of the whole screen
// and the sound flags of every field must equal the recorded ones. A change to how the field step
// is built that moves a single pixel or sound shows here. VORLITH_WRITE_FRAME_PICTURES=FILE writes
// the table anew instead (only ever from code whose pictures are known to be right). The pictures
// are those our tools drew into this tree's data.cfl, which is the same on every build (the
// content test holds it to its recorded hashes), so every tree compares every pixel.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "blocks/block_draws.h"
#include "blocks/fnv1a.h"
#include "play/player_field.h"
#include "shell/ground/game_assets.h"
#include "sim_assets.h"

namespace {

constexpr int32_t frameCount = 4000;
constexpr int32_t frameTimesMs[] = {16, 33, 7, 50, 0, 24, 41, 16};

const char* const tablePath = VORLITH_SOURCE_DIR "/tests/sim/frame-pictures.txt";

// FNV-1a over every pixel of the screen, a pixel at a time.
uint64_t ScreenChecksum() {
    SDL_Surface* screen = GameAssets::screen;
    SDL_LockSurface(screen);
    uint64_t hash = fnv1aStart;
    for (int32_t y = 0; y < screen->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(screen->pixels) + y * screen->pitch);
        for (int32_t x = 0; x < screen->w; ++x) {
            hash = Fnv1aFold(hash, row[x]);
        }
    }
    SDL_UnlockSurface(screen);
    return hash;
}

// Player k holds left or right in stretches of its own lengths, and lets go in between, so that
// the piles grow near the middle where blocks enter (tall and heavy: they crack and break) and
// now and then aside.
void ScriptKeys(PlayerField& field, int32_t player, int32_t frame) {
    const int32_t period = 90 + 37 * player;
    const int32_t phase = (frame + 13 * player) % period;
    field.leftHeld = phase < 6 + player;
    field.rightHeld = phase >= 40 && phase < 44 + 2 * player;
}

// One line a frame: the screen's checksum, then each field's landed and cracked flags.
std::vector<std::string> PlayScriptedGame(int32_t& breaks, int32_t& cracks) {
    BlockDraws draws(5);
    std::vector<std::unique_ptr<PlayerField>> fields;
    for (int32_t player = 1; player <= 4; ++player) {
        fields.push_back(std::make_unique<PlayerField>(player, player));
        fields.back()->ResetForMatch();
        fields.back()->ResetForGame();
        fields.back()->terrainP1 = GameAssets::terrainP1[player % themeCount];
        fields.back()->terrainP2 = GameAssets::terrainP2[player % themeCount];
    }
    std::vector<std::string> lines;
    breaks = 0;
    cracks = 0;
    bool won = false;
    for (int32_t frame = 0; frame < frameCount && !won; ++frame) {
        const int32_t elapsedMs =
            frameTimesMs[frame % (sizeof frameTimesMs / sizeof frameTimesMs[0])];
        std::string flags;
        for (int32_t j = 0; j < 4; ++j) {
            PlayerField& field = *fields[static_cast<size_t>(j)];
            ScriptKeys(field, j + 1, frame);
            const size_t brokenBefore = field.pile.brokenBlocks.size();
            won = !field.Step(elapsedMs, draws) || won;
            breaks += static_cast<int32_t>(field.pile.brokenBlocks.size() - brokenBefore);
            cracks += field.stepCracked ? 1 : 0;
            flags += field.stepLanded ? 'L' : '-';
            flags += field.stepCracked ? 'C' : '-';
        }
        SDL_SetClipRect(GameAssets::screen, nullptr);
        char line[64];
        std::snprintf(line, sizeof line, "%016" PRIx64 " %s", ScreenChecksum(), flags.c_str());
        lines.push_back(line);
    }
    return lines;
}

TEST(FramePictures, EveryFrameOfAScriptedGameShowsWhatItShowedBefore) {
    std::string error;
    ASSERT_TRUE(OpenSimAssets(VORLITH_RUN_DIR "/data.cfl",
                              VORLITH_SOURCE_DIR "/tests/sim/small-blocks.txt", error))
        << error;
    ASSERT_EQ(GameAssets::screen->format->BytesPerPixel, 4);
    int32_t breaks = 0;
    int32_t cracks = 0;
    const std::vector<std::string> lines = PlayScriptedGame(breaks, cracks);
    CloseSimAssets();
    std::printf("%zu frames: %d blocks broke, %d cracks\n", lines.size(), breaks, cracks);
    // The script must show what the pictures are about.
    EXPECT_GT(breaks, 10);
    EXPECT_GT(cracks, 10);

    const char* writeTo = std::getenv("VORLITH_WRITE_FRAME_PICTURES");
    if (writeTo != nullptr) {
        std::ofstream out(writeTo);
        for (const std::string& line : lines) {
            out << line << '\n';
        }
        GTEST_SKIP() << lines.size() << " frames written to " << writeTo;
    }
    std::ifstream in(tablePath);
    ASSERT_TRUE(in) << "cannot read " << tablePath;
    std::vector<std::string> recorded;
    for (std::string line; std::getline(in, line);) {
        recorded.push_back(line);
    }
    ASSERT_EQ(lines.size(), recorded.size());
    for (size_t frame = 0; frame < lines.size(); ++frame) {
        ASSERT_EQ(lines[frame], recorded[frame]) << "first difference in frame " << frame;
    }
}

}  // namespace
