// A prototype's pictures: black keyed out of the intact picture, and one damage picture per break
// overlay with that overlay stamped on the solid cells only.
#include <gtest/gtest.h>

#include <set>

#include "block_file_fixture.h"
#include "blocks/block_catalogue.h"
#include "blocks/block_pictures.h"
#include "shell/ground/game_assets.h"

namespace {

const Rgba grey = {90, 90, 90, 255};
// The colours AddGraphicsSet gives break_01.png to break_05.png, in that order; the two lists must
// be changed together. Index k is overlay k + 1.
const Rgba overlayColours[5] = {{10, 20, 30, 255},
                                {40, 50, 60, 255},
                                {70, 80, 90, 255},
                                {100, 110, 120, 255},
                                {130, 140, 150, 255}};

class BlockPictures : public BlockFileTest {
  protected:
    void SetUp() override {
        BlockFileTest::SetUp();
        AddGraphicsSet();
    }
};

TEST_F(BlockPictures, BlackBecomesTransparent) {
    TestPicture picture = TestPicture::Filled(16, 16, 90, 90, 90);
    picture.Set(3, 4, 0, 0, 0);
    // One step away from black, so it shows that the key takes exact black and not dark colours
    // near it.
    picture.Set(5, 6, 1, 0, 0);
    AddPicture("a.png", picture);
    ASSERT_TRUE(Load("1 1 1 1 1\n1\na.png\n")) << Error();
    SDL_Surface* image = GameAssets::blockCatalogue.at(0)->image;
    EXPECT_EQ(PixelAt(image, 3, 4).a, 0);
    EXPECT_EQ(PixelAt(image, 0, 0), grey);
    EXPECT_EQ(PixelAt(image, 5, 6), (Rgba{1, 0, 0, 255}));
}

// The shape "1 1 / 0 1" is not symmetric, so a swapped column and row would show.
TEST_F(BlockPictures, OverlayKStampedOnSolidCellsOfDamagePictureK) {
    // Two cells by two at 16 pixels. Row 1 has its hole at column 0, pixels (0, 16) to (15, 31);
    // with rows and columns swapped it would begin at (16, 0).
    AddPicture("a.png", TestPicture::Filled(32, 32, 90, 90, 90));
    ASSERT_TRUE(Load("2 2 1 1 1\n1 1\n0 1\na.png\n")) << Error();
    const Block& block = *GameAssets::blockCatalogue.at(0);
    ASSERT_EQ(block.damageImages.size(), 5u);
    // Counts addresses: five damage pictures and the intact one must be six separate surfaces, or
    // a stamp on one would show in another.
    std::set<SDL_Surface*> distinct(block.damageImages.begin(), block.damageImages.end());
    distinct.insert(block.image);
    EXPECT_EQ(distinct.size(), 6u);
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k + 1);
        SDL_Surface* damage = block.damageImages[k];
        // Corner pixels of the three solid cells take the overlay colour, while two opposite
        // corners of the empty cell keep the grey.
        EXPECT_EQ(PixelAt(damage, 0, 0), overlayColours[k]);
        EXPECT_EQ(PixelAt(damage, 15, 15), overlayColours[k]);
        EXPECT_EQ(PixelAt(damage, 16, 0), overlayColours[k]);
        EXPECT_EQ(PixelAt(damage, 31, 31), overlayColours[k]);
        EXPECT_EQ(PixelAt(damage, 0, 16), grey);
        EXPECT_EQ(PixelAt(damage, 15, 31), grey);
    }
    // Stamping must leave the intact picture as it was.
    EXPECT_EQ(PixelAt(block.image, 0, 0), grey);
}

// Overlays keep their black (their key is cleared); the block's transparent pixels stay
// transparent under an overlay.
TEST_F(BlockPictures, OverlayBlackIsDrawnAndBlockHolesStayOpen) {
    TestPicture overlay = TestPicture::Filled(16, 16, 10, 20, 30);
    // The overlay is black at (5, 5), where the block is grey, and coloured at (7, 7), where the
    // block has its hole, so the two rules are tested apart.
    overlay.Set(5, 5, 0, 0, 0);
    AddPicture("break_01.png", overlay);
    TestPicture picture = TestPicture::Filled(16, 16, 90, 90, 90);
    picture.Set(7, 7, 0, 0, 0);
    AddPicture("a.png", picture);
    ASSERT_TRUE(Load("1 1 1 1 1\n1\na.png\n")) << Error();
    SDL_Surface* damage = GameAssets::blockCatalogue.at(0)->damageImages.at(0);
    EXPECT_EQ(PixelAt(damage, 5, 5), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(PixelAt(damage, 7, 7).a, 0);
}

TEST_F(BlockPictures, PictureLargerThanItsShapeIsStampedOnCellsOnly) {
    // 40 x 20 pixels around a shape of one cell: (15, 15) is the last pixel of the cell, (16, 0)
    // and (0, 16) the first ones outside it.
    AddPicture("a.png", TestPicture::Filled(40, 20, 90, 90, 90));
    ASSERT_TRUE(Load("1 1 1 1 1\n1\na.png\n")) << Error();
    SDL_Surface* damage = GameAssets::blockCatalogue.at(0)->damageImages.at(4);
    EXPECT_EQ(PixelAt(damage, 15, 15), overlayColours[4]);
    EXPECT_EQ(PixelAt(damage, 16, 0), grey);
    EXPECT_EQ(PixelAt(damage, 0, 16), grey);
}

// Damage pictures start as copies of the decoded picture: same format, flags and pixels.
TEST_F(BlockPictures, CopyKeepsFormatFlagsAndPixels) {
    // A hole and a second colour make the pixel loop compare more than one flat fill, alpha
    // included.
    TestPicture picture = TestPicture::Filled(32, 16, 90, 90, 90);
    picture.Set(3, 4, 0, 0, 0);
    picture.Set(20, 9, 200, 10, 30);
    AddPicture("a.png", picture);
    ASSERT_TRUE(Load("2 1 1 1 1\n1 1\na.png\n")) << Error();
    SDL_Surface* image = GameAssets::blockCatalogue.at(0)->image;
    const OwnedSurface copy = CopyBlockPicture(image);
    // Asserted, as the lines below dereference the copy.
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->flags, image->flags);
    EXPECT_EQ(copy->format->alpha, image->format->alpha);
    EXPECT_EQ(copy->format->Amask, image->format->Amask);
    for (int y = 0; y < image->h; ++y) {
        for (int x = 0; x < image->w; ++x) {
            ASSERT_EQ(PixelAt(copy.get(), x, y), PixelAt(image, x, y)) << x << "," << y;
        }
    }
}

}  // namespace
