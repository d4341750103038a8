// Helpers for tests of blocks and fields (see play_fixtures.h).
#include "support/play_fixtures.h"

#include "blocks/block_catalogue.h"
#include "play/player_field.h"
#include "shell/ground/game_assets.h"

// The width comes from the first row alone, so all rows must be equally long for cells to hold
// width * height values. {"##", "#."} gives a 2 x 2 block with cells 1, 1, 1, 0.
std::unique_ptr<Block> MakeShape(const std::vector<std::string>& rows, float weight, float capacity,
                                 float strength) {
    auto block = std::make_unique<Block>();
    block->height = static_cast<int32_t>(rows.size());
    block->width = rows.empty() ? 0 : static_cast<int32_t>(rows.front().size());
    for (const std::string& row : rows) {
        for (char cell : row) {
            block->cells.push_back(cell == '#' ? 1 : 0);
        }
    }
    block->weight = weight;
    block->capacity = capacity;
    block->strength = strength;
    return block;
}

SDL_Surface* MakeFilledSurface(int32_t width, int32_t height, Uint32 colour) {
    SDL_Surface* surface =
        SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0xff0000, 0x00ff00, 0x0000ff, 0);
    SDL_FillRect(surface, nullptr, colour);
    return surface;
}

void GivePictures(Block& block, Uint32 colour, Uint32 damageColour) {
    const int32_t w = block.width * cellSize;
    const int32_t h = block.height * cellSize;
    block.image = MakeFilledSurface(w, h, colour);
    for (Uint32 k = 1; k <= 5; ++k) {
        // Each damage picture gets its own colour, so a single pixel tells which one was drawn.
        block.damageImages.push_back(MakeFilledSurface(w, h, damageColour + k));
    }
}

// The block keeps the freed pointers, so it must not be drawn or passed here again.
void FreePictures(Block& block) {
    SDL_FreeSurface(block.image);
    for (SDL_Surface* damaged : block.damageImages) {
        SDL_FreeSurface(damaged);
    }
}

TestCatalogue::TestCatalogue(std::vector<std::unique_ptr<Block>> prototypes) {
    // The previous catalogue moves into the parameter and is destroyed with it; the destructor
    // does not bring it back.
    GameAssets::blockCatalogue.swap(prototypes);
}

TestCatalogue::~TestCatalogue() {
    // The pictures go first, because clear() destroys the prototypes that hold the only pointers
    // used to reach them here.
    for (auto& prototype : GameAssets::blockCatalogue) {
        FreePictures(*prototype);
    }
    GameAssets::blockCatalogue.clear();
}

Block* PlaceBlock(PlayerField& field, const Block& shape, int32_t column, int32_t row) {
    auto block = std::make_unique<Block>();
    block->CopyShapeFrom(shape);
    block->column = column;
    block->row = row;
    // The block is handed over to the pile; the caller gets a pointer only to look at or change
    // it.
    return &field.pile.Land(std::move(block));
}

FakeKeys::FakeKeys() {
    // The global points into this object, so the object must outlive every read of the keys.
    GameAssets::keyState = keys;
}

FakeKeys::~FakeKeys() {
    GameAssets::keyState = nullptr;
}

SDL_Surface* OpenTestScreen() {
    if (GameAssets::screen == nullptr) {
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        GameAssets::screen = SDL_SetVideoMode(800, 600, 32, 0);
    }
    // SDL_FillRect stays within the clip rectangle, so a clip left by an earlier test must be
    // lifted before clearing.
    SDL_SetClipRect(GameAssets::screen, nullptr);
    SDL_FillRect(GameAssets::screen, nullptr, 0);
    return GameAssets::screen;
}

Uint32 ScreenPixel(int32_t x, int32_t y) {
    SDL_Surface* screen = GameAssets::screen;
    // pitch counts bytes and may exceed the visible row, so the row is found in bytes before
    // pixels are indexed. The coordinates are not checked.
    const auto* row = static_cast<const Uint8*>(screen->pixels) + y * screen->pitch;
    return reinterpret_cast<const Uint32*>(row)[x] & 0xffffff;
}
