// The font picture must make a complete SGE font in the SFont layout, since every text of the game
// is drawn with it.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sge.h>

#include <string>

#include "art_test_support.h"

namespace {

class FontPictureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_NE(SDL_SetVideoMode(800, 600, 32, SDL_SWSURFACE), nullptr) << SDL_GetError();
        SDL_Surface* picture = LoadArt("font.png");
        ASSERT_NE(picture, nullptr) << SDL_GetError();
        // RGB keeps the glyph colours exact; with alpha SGE shifts them by one.
        EXPECT_EQ(picture->format->BytesPerPixel, 3);
        font = sge_BF_CreateFont(picture, SGE_BFTRANSP | SGE_BFSFONT);
        SDL_FreeSurface(picture);
        ASSERT_NE(font, nullptr);
    }
    void TearDown() override {
        if (font != nullptr) {
            sge_BF_CloseFont(font);
        }
        SDL_Quit();
    }
    sge_bmpFont* font = nullptr;
};

TEST_F(FontPictureTest, HasReadableHeightAndEveryGlyph) {
    int height = sge_BF_GetHeight(font);
    EXPECT_GE(height, 15);
    EXPECT_LE(height, 21);
    for (int code = 33; code <= 126; ++code) {
        std::string one(1, static_cast<char>(code));
        std::string two = one + one;
        SDL_Rect size = sge_BF_TextSize(font, const_cast<char*>(one.c_str()));
        // One more glyph widens the text by the glyph's advance.
        int advance = sge_BF_TextSize(font, const_cast<char*>(two.c_str())).w - size.w;
        EXPECT_GE(advance, 3) << one;
        EXPECT_LE(advance, height * 3 / 2) << one;
        EXPECT_EQ(size.h, height) << one;
    }
}

TEST_F(FontPictureTest, ScoreLineFitsAQuadrant) {
    SDL_Rect size = sge_BF_TextSize(font, const_cast<char*>("Score: 123"));
    EXPECT_GT(size.w, 60);
    EXPECT_LT(size.w, 160);
    // Wider text is wider: the glyph advances add up.
    SDL_Rect longer = sge_BF_TextSize(font, const_cast<char*>("Score: 123456"));
    EXPECT_GT(longer.w, size.w + 20);
}

TEST_F(FontPictureTest, DrawsInkAndLeavesTheRestTransparent) {
    SDL_Surface* screen = SDL_GetVideoSurface();
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 90, 90, 90));
    SDL_Rect box = sge_BF_textout(screen, font, const_cast<char*>("Score: 123"), 10, 10);
    Uint32 grey = SDL_MapRGB(screen->format, 90, 90, 90);
    int changed = 0;
    int kept = 0;
    for (int y = box.y; y < box.y + box.h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<Uint8*>(screen->pixels) +
                                                            y * screen->pitch);
        for (int x = box.x; x < box.x + box.w; ++x) {
            (row[x] == grey ? kept : changed) += 1;
        }
    }
    EXPECT_GT(changed, box.w * box.h / 8);
    EXPECT_GT(kept, box.w * box.h / 4);
}

// The results screen prints two lines from (2, 2) of a quadrant over the winner or loser picture:
// its name plate is opaque under the widest totals, so nothing of the game shows between them.
TEST_F(FontPictureTest, ResultsTotalsFitTheSignsNamePlates) {
    const int height = sge_BF_GetHeight(font);
    const int totalWidth = sge_BF_TextSize(font, const_cast<char*>("Total score: 99999")).w;
    const int winsWidth = sge_BF_TextSize(font, const_cast<char*>("Wins: 9")).w;
    for (const char* name : {"winner.png", "loser.png"}) {
        SDL_Surface* sign = LoadArt(name);
        ASSERT_NE(sign, nullptr) << name;
        int seeThrough = 0;
        for (int y = 0; y < 2 + 2 * height; ++y) {
            const int width = y < 2 + height ? totalWidth : winsWidth;
            for (int x = 0; x < 2 + width; ++x) {
                Uint8 alpha = 0;
                PixelAt(sign, x, y, &alpha);
                seeThrough += alpha == 255 ? 0 : 1;
            }
        }
        EXPECT_EQ(seeThrough, 0) << name << ": text " << totalWidth << " x " << height;
        SDL_FreeSurface(sign);
    }
}

}  // namespace
