// A headless screen and a set of named test pictures for loading block files and the graphics set.
// Pictures are tiny BMPs (the image decoder reads them as it reads PNGs); a test removes or adds
// entries before loading.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

// Pixels of a test picture in 24-bit RGB, encoded as BMP bytes.
struct TestPicture {
    int width = 0;
    int height = 0;
    std::string rgb;  // 3 bytes per pixel, row by row

    static TestPicture Filled(int width, int height, Uint8 r, Uint8 g, Uint8 b);
    void Set(int x, int y, Uint8 r, Uint8 g, Uint8 b);
    std::string Encode() const;
};

// One pixel of a converted surface, as RGBA.
struct Rgba {
    Uint8 r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba& other) const {
        return r == other.r && g == other.g && b == other.b && a == other.a;
    }
};
std::ostream& operator<<(std::ostream& out, const Rgba& pixel);
Rgba PixelAt(SDL_Surface* surface, int x, int y);

class BlockFileTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Every picture of the graphics set: 16 x 16 overlays in distinct colours, small frames,
    // terrain and screen pictures.
    void AddGraphicsSet();
    void AddPicture(const std::string& name, const TestPicture& picture);
    void Remove(const std::string& name) { entries.erase(name); }

    // Stores blockFile as "blocks.txt" and loads the catalogue and the graphics set.
    bool Load(const std::string& blockFile);
    // The SDL error text after a failed load.
    std::string Error() const { return SDL_GetError(); }

    std::map<std::string, std::string> entries;
};
