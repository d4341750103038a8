// The graphics set: its loading order, its failure messages, and opaque pictures that are blitted
// without their alpha channel.
#include "blocks/graphics_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "block_file_fixture.h"
#include "blocks/block_catalogue.h"
#include "shell/ground/game_assets.h"

namespace {

// Every test starts from a complete archive plus a.png, the one picture the valid block file
// names. A test then removes what it wants to be missing before it calls Load.
class GraphicsSet : public BlockFileTest {
  protected:
    void SetUp() override {
        BlockFileTest::SetUp();
        AddGraphicsSet();
        AddPicture("a.png", TestPicture::Filled(16, 16, 90, 90, 90));
    }
};

// Yields exactly one prototype, which is why the catalogue sizes below are 1 after a full load.
const char* const validFile = "1 1 1 1 1\n1\na.png\n";

TEST_F(GraphicsSet, LoadsEveryPicture) {
    ASSERT_TRUE(Load(validFile)) << Error();
    EXPECT_EQ(GameAssets::shuFrames.size(), 30u);
    for (ThemeIndex theme = 0; theme < themeCount; ++theme) {
        EXPECT_NE(GameAssets::terrainP1[theme], nullptr);
        EXPECT_NE(GameAssets::terrainP2[theme], nullptr);
    }
    EXPECT_NE(GameAssets::logoImage, nullptr);
    EXPECT_NE(GameAssets::winnerImage, nullptr);
    EXPECT_NE(GameAssets::loserImage, nullptr);
    EXPECT_EQ(GameAssets::blockCatalogue.size(), 1u);
}

TEST_F(GraphicsSet, LoadingAgainReplacesTheSet) {
    ASSERT_TRUE(Load(validFile)) << Error();
    // The second load has to clear what the first one left; appending would give 60 frames and two
    // prototypes.
    ASSERT_TRUE(Load(validFile)) << Error();
    EXPECT_EQ(GameAssets::shuFrames.size(), 30u);
    EXPECT_EQ(GameAssets::blockCatalogue.size(), 1u);
}

// The two counts record what a failed load leaves behind, and so how far it got before it stopped.
struct MissingCase {
    std::string missing;
    std::string blockFile;
    std::string error;
    size_t framesLoaded;
    size_t prototypes;
};

// Overlays and frames load before the block file is parsed; the terrain and the screen pictures
// after it.
TEST_F(GraphicsSet, ReportsTheFirstMissingPicture) {
    const std::string faulty = "1 1 1 1\n";
    const MissingCase cases[] = {
        {"break_01.png", validFile, "error loading image (break_01.png)", 0, 0},
        {"break_03.png", faulty, "error loading image (break_03.png)", 0, 0},
        {"shu_01.png", faulty, "error loading image (shu_01.png)", 0, 0},
        {"shu_10.png", validFile, "error loading image (shu_10.png)", 9, 0},
        {"shu_30.png", validFile, "error loading image (shu_30.png)", 29, 0},
        {"maasto_p1.png", validFile, "error loading image (maasto_p1.png)", 30, 1},
        {"2maasto_p2.png", validFile, "error loading image (2maasto_p2.png)", 30, 1},
        {"3maasto_p1.png", faulty, "error in block file line 1", 30, 0},
        {"logo.png", validFile, "error loading image (logo.png)", 30, 1},
        {"winner.png", validFile, "error loading image (winner.png)", 30, 1},
        {"loser.png", validFile, "error loading image (loser.png)", 30, 1},
    };
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.missing);
        // Each case needs the fixture rebuilt, since the picture removed for the case before would
        // otherwise still be missing and be reported first. The pair runs in this order because
        // the framework has already called SetUp once and will call TearDown once more at the end.
        TearDown();
        SetUp();
        Remove(c.missing);
        EXPECT_FALSE(Load(c.blockFile));
        EXPECT_EQ(Error(), c.error);
        EXPECT_EQ(GameAssets::shuFrames.size(), c.framesLoaded);
        EXPECT_EQ(GameAssets::blockCatalogue.size(), c.prototypes);
    }
}

// Nothing else is read when the archive has no block file.
TEST_F(GraphicsSet, MissingBlockFileComesFirst) {
    // An overlay is missing as well, so the message shows that the block file is looked for before
    // the first picture is loaded.
    Remove("break_01.png");
    ASSERT_FALSE(LoadArchive());
    EXPECT_EQ(Error(), "File (blocks.txt) not found!");
}

TEST_F(GraphicsSet, ThemesLoadInOrder) {
    // File prefix 2 belongs to theme index 1. Both layers of theme 0 and the first layer of theme
    // 1 are in place when the load stops; theme 2 and the logo are never reached.
    Remove("2maasto_p2.png");
    ASSERT_FALSE(Load(validFile));
    EXPECT_NE(GameAssets::terrainP1[0], nullptr);
    EXPECT_NE(GameAssets::terrainP2[0], nullptr);
    EXPECT_NE(GameAssets::terrainP1[1], nullptr);
    EXPECT_EQ(GameAssets::terrainP2[1], nullptr);
    EXPECT_EQ(GameAssets::terrainP1[2], nullptr);
    EXPECT_EQ(GameAssets::logoImage, nullptr);
}

// The near layer's key is cleared: its black stays opaque.
TEST_F(GraphicsSet, NearTerrainKeepsItsBlack) {
    ASSERT_TRUE(Load(validFile)) << Error();
    // Alpha 255 is the point here: a black pixel taken for the transparent key would have lost its
    // opacity.
    EXPECT_EQ(PixelAt(GameAssets::terrainP1[0], 0, 0), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(GameAssets::terrainP1[0]->flags & SDL_SRCALPHA, 0u);
    EXPECT_EQ(GameAssets::terrainP2[2]->flags & SDL_SRCALPHA, 0u);
}

// A picture in the display format with alpha, its pixels made from x and y; alpha 255 except at
// (translucentX, 0) when that is inside.
SDL_Surface* MakeConvertedPicture(int width, int height, int translucentX) {
    // The caller frees the returned surface. Passing -1 for translucentX matches no column and so
    // makes the picture fully opaque.
    SDL_Surface* raw = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x000000ff,
                                            0x0000ff00, 0x00ff0000, 0xff000000);
    for (int y = 0; y < height; ++y) {
        // The pitch counts bytes, not pixels, so the row offset is added to a byte pointer before
        // the cast to 32-bit pixels.
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(raw->pixels) + y * raw->pitch);
        for (int x = 0; x < width; ++x) {
            const Uint8 alpha = x == translucentX && y == 0 ? 100 : 255;
            // The casts wrap the products at 256, for example 39 * 7 = 273 becomes 17; only a
            // varied pattern is wanted.
            row[x] = SDL_MapRGBA(raw->format, static_cast<Uint8>(x * 7), static_cast<Uint8>(y * 11),
                                 static_cast<Uint8>(x * y), alpha);
        }
    }
    SDL_Surface* converted = SDL_DisplayFormatAlpha(raw);
    SDL_FreeSurface(raw);
    return converted;
}

// The screen's pixels after blitting picture onto a patterned screen.
std::string BlitOntoPattern(SDL_Surface* picture) {
    SDL_Surface* screen = GameAssets::screen;
    // The pattern is painted anew on each call, so two results differ only through the picture.
    // Its green changes with every row, which makes blending with the wrong row visible.
    for (int y = 0; y < 64; ++y) {
        SDL_Rect line = {0, static_cast<Sint16>(y), 64, 1};
        SDL_FillRect(screen, &line, SDL_MapRGB(screen->format, 30, static_cast<Uint8>(y * 3), 60));
    }
    SDL_Rect corner = {5, 7, 0, 0};
    SDL_BlitSurface(picture, nullptr, screen, &corner);
    SDL_LockSurface(screen);
    std::string pixels;
    for (int y = 0; y < 64; ++y) {
        // Rows are copied one at a time because the pitch may be larger than the 64 * 4 bytes
        // compared. The 4 assumes a screen of 32 bits per pixel.
        pixels.append(static_cast<const char*>(screen->pixels) + y * screen->pitch, 64 * 4);
    }
    SDL_UnlockSurface(screen);
    return pixels;
}

TEST_F(GraphicsSet, OpaquePictureBlitsTheSameWithoutItsAlpha) {
    SDL_Surface* withAlpha = MakeConvertedPicture(40, 30, -1);
    // A second, identical picture is needed because DropAlphaIfOpaque changes the surface it is
    // given.
    SDL_Surface* opaque = MakeConvertedPicture(40, 30, -1);
    DropAlphaIfOpaque(opaque);
    // Without this check the comparison could pass by blitting two pictures that both lack the
    // alpha flag.
    EXPECT_NE(withAlpha->flags & SDL_SRCALPHA, 0u);
    EXPECT_EQ(opaque->flags & SDL_SRCALPHA, 0u);
    EXPECT_EQ(BlitOntoPattern(opaque), BlitOntoPattern(withAlpha));
    SDL_FreeSurface(withAlpha);
    SDL_FreeSurface(opaque);
}

TEST_F(GraphicsSet, TranslucentPictureKeepsItsAlpha) {
    // The two ends of the top row: a scan for translucent pixels that skips the first or the last
    // column would miss one of them.
    for (int translucentX : {0, 39}) {
        SDL_Surface* picture = MakeConvertedPicture(40, 30, translucentX);
        DropAlphaIfOpaque(picture);
        EXPECT_NE(picture->flags & SDL_SRCALPHA, 0u) << translucentX;
        SDL_FreeSurface(picture);
    }
}

TEST_F(GraphicsSet, RunLengthEncodedPictureBlitsTheSame) {
    // Clear, half-clear and opaque runs, as in a near terrain layer.
    auto makeLayer = [] {
        SDL_Surface* raw = SDL_CreateRGBSurface(SDL_SWSURFACE, 48, 40, 32, 0x000000ff, 0x0000ff00,
                                                0x00ff0000, 0xff000000);
        for (int y = 0; y < 40; ++y) {
            Uint32* row =
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(raw->pixels) + y * raw->pitch);
            for (int x = 0; x < 48; ++x) {
                // The top ten rows are clear. Below them every fifth pixel along a row is
                // half-clear: in row 10 these are x = 0, 5, 10 and so on, with four opaque pixels
                // between them.
                const Uint8 alpha = y < 10 ? 0 : (x + y) % 5 == 0 ? 128 : 255;
                row[x] = SDL_MapRGBA(raw->format, static_cast<Uint8>(x * 5),
                                     static_cast<Uint8>(y * 6), 90, alpha);
            }
        }
        SDL_Surface* converted = SDL_DisplayFormatAlpha(raw);
        SDL_FreeSurface(raw);
        return converted;
    };
    SDL_Surface* blended = makeLayer();
    SDL_Surface* encoded = makeLayer();
    EncodeAlphaRuns(encoded);
    // SDL blends the translucent pixels of a run-length encoded picture with its own rounding:
    // at most one step of a colour channel apart from the plain blend.
    const std::string expected = BlitOntoPattern(blended);
    for (int pass = 0; pass < 2; ++pass) {  // after the first blit SDL keeps only the runs
        const std::string painted = BlitOntoPattern(encoded);
        // The loop below indexes both strings by the length of one, so a difference in size has to
        // end the test here.
        ASSERT_EQ(painted.size(), expected.size());
        int largest = 0;
        for (size_t i = 0; i < painted.size(); ++i) {
            if (i % 4 == 3) {
                continue;  // the screen's unused fourth byte
            }
            // Both bytes go through Uint8 because plain char may be signed: 127 and 128 are one
            // step apart, but read as signed they would differ by 255.
            largest = std::max(largest, std::abs(static_cast<int>(static_cast<Uint8>(painted[i])) -
                                                 static_cast<Uint8>(expected[i])));
        }
        EXPECT_LE(largest, 1) << pass;
    }
    SDL_FreeSurface(blended);
    SDL_FreeSurface(encoded);
}

}  // namespace
