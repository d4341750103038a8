// The painted pictures have the sizes the screens rely on and the transparency they need.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "art_test_support.h"

namespace {

// Opaque: alpha 255 everywhere. SeeThrough: something visible and something see-through.
// MostlyClear: see-through over more than half of the picture, yet not empty.
enum class Alpha { Opaque, SeeThrough, MostlyClear };

// The limits are inclusive, so equal minimum and maximum values demand an exact size.
struct PictureCase {
    std::string name;
    int minWidth;
    int minHeight;
    int maxWidth;
    int maxHeight;
    Alpha alpha;
};

std::vector<PictureCase> PictureCases() {
    // The largest "vlt_text.png" follows from its place: 220 + 580 = 800 is the screen's right
    // edge and 30 + 145 = 175 the top of the first menu item. The blurred logo text has both
    // limits 24 pixels above those of the sharp one, in width and in height.
    std::vector<PictureCase> cases = {
        {"logo.png", 800, 600, 800, 600, Alpha::Opaque},
        {"winner.png", 400, 300, 400, 300, Alpha::MostlyClear},
        {"loser.png", 400, 300, 400, 300, Alpha::MostlyClear},
        // Drawn at (220, 30): it must stay on the screen and above the first menu item at y 175.
        {"vlt_text.png", 200, 60, 580, 145, Alpha::SeeThrough},
        {"logotext.png", 300, 80, 670, 500, Alpha::SeeThrough},
        {"logotext_blur.png", 324, 104, 694, 524, Alpha::SeeThrough},
    };
    // The three prefixes stand for three terrain sets, each with a near layer (p1) and a far layer
    // (p2). The far layer must be opaque because it shows through the clear parts of the near one.
    for (const char* prefix : {"", "2", "3"}) {
        cases.push_back(
            {std::string(prefix) + "maasto_p1.png", 944, 1296, 4096, 4096, Alpha::MostlyClear});
        cases.push_back(
            {std::string(prefix) + "maasto_p2.png", 480, 648, 4096, 4096, Alpha::Opaque});
    }
    char name[32];
    for (int k = 1; k <= 5; ++k) {
        std::snprintf(name, sizeof name, "break_%02d.png", k);
        // The name is copied into the case's string, so the buffer can be used again for the next
        // number.
        cases.push_back({name, 16, 16, 16, 16, Alpha::SeeThrough});
    }
    for (int k = 1; k <= 30; ++k) {
        std::snprintf(name, sizeof name, "shu_%02d.png", k);
        cases.push_back({name, 64, 64, 64, 64, Alpha::SeeThrough});
    }
    return cases;
}

class PictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureTest, HasItsSizeAndTransparency) {
    const PictureCase& c = GetParam();
    SDL_Surface* picture = LoadArt(c.name);
    ASSERT_NE(picture, nullptr) << c.name << ": " << SDL_GetError();
    EXPECT_GE(picture->w, c.minWidth);
    EXPECT_GE(picture->h, c.minHeight);
    EXPECT_LE(picture->w, c.maxWidth);
    EXPECT_LE(picture->h, c.maxHeight);
    // The counts overlap: a pixel with alpha 100 is both clear and visible. A soft edge can
    // therefore meet both demands on a see-through picture.
    int clear = 0;
    int visible = 0;
    int opaque = 0;
    for (int y = 0; y < picture->h; ++y) {
        for (int x = 0; x < picture->w; ++x) {
            Uint8 alpha = 255;
            PixelAt(picture, x, y, &alpha);
            clear += alpha < 128 ? 1 : 0;
            visible += alpha > 0 ? 1 : 0;
            opaque += alpha == 255 ? 1 : 0;
        }
    }
    int all = picture->w * picture->h;
    if (c.alpha == Alpha::Opaque) {
        EXPECT_EQ(opaque, all) << c.name;
    } else {
        EXPECT_GT(visible, 0) << c.name;
        // MostlyClear needs more than half of the pixels: for a 400 x 300 picture, more than 60000
        // of 120000. SeeThrough is content with one.
        EXPECT_GT(clear, c.alpha == Alpha::MostlyClear ? all / 2 : 0) << c.name;
    }
    SDL_FreeSurface(picture);
}

INSTANTIATE_TEST_SUITE_P(Art, PictureTest, ::testing::ValuesIn(PictureCases()),
                         [](const ::testing::TestParamInfo<PictureCase>& info) {
                             std::string name;
                             for (char ch : info.param.name) {
                                 // Test names may hold letters, digits and underscores, so
                                 // "2maasto_p1.png" becomes "2maasto_p1_png". The cast is needed
                                 // because isalnum is undefined for negative char values.
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             }
                             return name;
                         });

// The near layer's ground runs along its whole bottom edge, under the sky that the far layer fills.
TEST(TerrainTest, NearLayerHasGroundBelowAndSkyAbove) {
    for (const char* prefix : {"", "2", "3"}) {
        SDL_Surface* near = LoadArt(std::string(prefix) + "maasto_p1.png");
        ASSERT_NE(near, nullptr);
        // Every eighth column is sampled, at least 118 of them at the smallest allowed width of
        // 944.
        for (int x = 0; x < near->w; x += 8) {
            // Both values start as the opposite of what is expected, so the checks cannot pass
            // unless PixelAt has written them.
            Uint8 top = 255;
            Uint8 bottom = 0;
            PixelAt(near, x, 0, &top);
            PixelAt(near, x, near->h - 1, &bottom);
            EXPECT_EQ(top, 0) << prefix << " x " << x;
            EXPECT_EQ(bottom, 255) << prefix << " x " << x;
        }
        SDL_FreeSurface(near);
    }
}

}  // namespace
