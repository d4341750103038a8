// Helpers for tests of blocks and fields: prototypes drawn as text with plain pictures, a catalogue
// installed for one test, a fake keyboard and the dummy 800 x 600 screen.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "blocks/block.h"

struct PlayerField;

// A block whose shape is given by rows of '#' (solid) and '.' (empty), with no pictures.
std::unique_ptr<Block> MakeShape(const std::vector<std::string>& rows, float weight = 1.0f,
                                 float capacity = 100.0f, float strength = 30.0f);

// A 32-bit surface without alpha filled with one colour (0xRRGGBB); the caller frees it.
SDL_Surface* MakeFilledSurface(int32_t width, int32_t height, Uint32 colour);

// Gives a shape its picture (colour) and five damage pictures (damageColour + 1 .. + 5).
void GivePictures(Block& block, Uint32 colour, Uint32 damageColour = 0x000100);

// Installs prototypes as GameAssets::blockCatalogue for the lifetime of the object, then empties
// the catalogue and frees the pictures the prototypes hold.
struct TestCatalogue {
    explicit TestCatalogue(std::vector<std::unique_ptr<Block>> prototypes);
    ~TestCatalogue();
};

// A live copy of shape at (column, row), appended to the field's pile.
Block* PlaceBlock(PlayerField& field, const Block& shape, int32_t column, int32_t row);

// Points GameAssets::keyState at an array of its own, all keys up.
struct FakeKeys {
    Uint8 keys[SDLK_LAST] = {};
    FakeKeys();
    ~FakeKeys();
};

// The dummy-driver screen in GameAssets::screen, opened once per test process; its clip rectangle
// is reset to the whole screen and its pixels to black on every call.
SDL_Surface* OpenTestScreen();

// The screen pixel at (x, y) as 0xRRGGBB.
Uint32 ScreenPixel(int32_t x, int32_t y);
