// The headless fixture for block-file and graphics-set tests.
#include "block_file_fixture.h"

#include <ostream>
#include <vector>

#include "archive/datafile.h"
#include "blocks/block_catalogue.h"
#include "blocks/graphics_set.h"
#include "shell/ground/game_assets.h"
#include "support/archive_builder.h"

TestPicture TestPicture::Filled(int width, int height, Uint8 r, Uint8 g, Uint8 b) {
    TestPicture picture;
    picture.width = width;
    picture.height = height;
    for (int i = 0; i < width * height; ++i) {
        picture.rgb += {static_cast<char>(r), static_cast<char>(g), static_cast<char>(b)};
    }
    return picture;
}

// Overwrites one pixel in rgb, which must already have its full size; x and y are not checked. In
// a picture 32 wide, (20, 9) starts at byte (9 * 32 + 20) * 3 = 924.
void TestPicture::Set(int x, int y, Uint8 r, Uint8 g, Uint8 b) {
    const size_t at = (static_cast<size_t>(y) * width + x) * 3;
    rgb[at] = static_cast<char>(r);
    rgb[at + 1] = static_cast<char>(g);
    rgb[at + 2] = static_cast<char>(b);
}

std::string TestPicture::Encode() const {
    SDL_Surface* surface =
        SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 24, 0xff0000, 0x00ff00, 0x0000ff, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t at = (static_cast<size_t>(y) * width + x) * 3;
            const Uint32 pixel =
                SDL_MapRGB(surface->format, static_cast<Uint8>(rgb[at]),
                           static_cast<Uint8>(rgb[at + 1]), static_cast<Uint8>(rgb[at + 2]));
            // The row offset goes by pitch because SDL pads rows; three bytes are copied since a
            // fourth would spill into the next pixel.
            Uint8* target = static_cast<Uint8*>(surface->pixels) + y * surface->pitch + x * 3;
            SDL_memcpy(target, &pixel, 3);
        }
    }
    // A memory stream cannot grow, so the buffer is sized above the need: 16 x 16 gives 2048 bytes
    // for 768 of pixels plus the BMP headers.
    std::vector<char> buffer(static_cast<size_t>(width) * height * 4 + 1024);
    SDL_RWops* stream = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    SDL_SaveBMP_RW(surface, stream, 0);
    // The write position is the length of the BMP, so it is read before the stream closes; the 0
    // above keeps SDL_SaveBMP_RW from closing it.
    const int size = SDL_RWtell(stream);
    SDL_RWclose(stream);
    SDL_FreeSurface(surface);
    return std::string(buffer.data(), static_cast<size_t>(size));
}

std::ostream& operator<<(std::ostream& out, const Rgba& pixel) {
    // Widened to int, since a Uint8 would print as a character.
    return out << "rgba(" << int{pixel.r} << "," << int{pixel.g} << "," << int{pixel.b} << ","
               << int{pixel.a} << ")";
}

// Takes four bytes per pixel, so the surface must be 32 bits deep.
Rgba PixelAt(SDL_Surface* surface, int x, int y) {
    SDL_LockSurface(surface);
    const Uint32 value = *reinterpret_cast<const Uint32*>(
        static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4);
    SDL_UnlockSurface(surface);
    Rgba pixel;
    SDL_GetRGBA(value, surface->format, &pixel.r, &pixel.g, &pixel.b, &pixel.a);
    return pixel;
}

void BlockFileTest::SetUp() {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    GameAssets::screen = SDL_SetVideoMode(800, 600, 32, 0);
    ASSERT_NE(GameAssets::screen, nullptr) << SDL_GetError();
}

// Surfaces go before SDL_Quit shuts the library down. The screen belongs to SDL, which frees it
// there, so its pointer is just cleared.
void BlockFileTest::TearDown() {
    EmptyBlockCatalogue();
    ReleaseGraphicsSet();
    CloseArchive();
    GameAssets::screen = nullptr;
    SDL_Quit();
}

void BlockFileTest::AddGraphicsSet() {
    const Uint8 overlayColours[5][3] = {
        {10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {100, 110, 120}, {130, 140, 150}};
    for (int k = 1; k <= 5; ++k) {
        const Uint8* c = overlayColours[k - 1];
        AddPicture("break_0" + std::to_string(k) + ".png",
                   TestPicture::Filled(16, 16, c[0], c[1], c[2]));
    }
    for (int i = 1; i <= 30; ++i) {
        // 9 gives shu_09.png and 10 gives shu_10.png.
        AddPicture((i <= 9 ? "shu_0" : "shu_") + std::to_string(i) + ".png",
                   TestPicture::Filled(4, 4, 200, 0, 0));
    }
    for (const char* prefix : {"", "2", "3"}) {
        AddPicture(std::string(prefix) + "maasto_p1.png", TestPicture::Filled(8, 6, 0, 0, 0));
        AddPicture(std::string(prefix) + "maasto_p2.png", TestPicture::Filled(8, 6, 0, 90, 0));
    }
    for (const char* name : {"logo.png", "winner.png", "loser.png"}) {
        AddPicture(name, TestPicture::Filled(4, 3, 1, 2, 3));
    }
}

// A second picture under the same name replaces the first, so a test can swap one of the graphics
// set before loading.
void BlockFileTest::AddPicture(const std::string& name, const TestPicture& picture) {
    entries[name] = picture.Encode();
}

bool BlockFileTest::Load(const std::string& blockFile) {
    entries["blocks.txt"] = blockFile;
    return LoadArchive();
}

// Packs the entries into a new archive and opens it in place of the last one, so a test can load
// many files in turn. A failed open is recorded, but the load still runs.
bool BlockFileTest::LoadArchive() {
    std::vector<TestEntry> archive;
    for (const auto& [name, bytes] : entries) {
        archive.push_back({name, BytesOf(bytes)});
    }
    CloseArchive();
    GameAssets::datafile = new Datafile;
    EXPECT_TRUE(GameAssets::datafile->Open(WriteTestArchive(archive).c_str(), 0));
    return LoadBlockCatalogue();
}

// Clearing the pointer lets LoadArchive and TearDown both call this without a second delete.
void BlockFileTest::CloseArchive() {
    if (GameAssets::datafile != nullptr) {
        GameAssets::datafile->Close();
        delete GameAssets::datafile;
        GameAssets::datafile = nullptr;
    }
}
