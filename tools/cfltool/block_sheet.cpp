// Laying out and drawing the contact sheet with the game's loaders, its font and SGE.
#include "block_sheet.h"

#include <SDL.h>
#include <png.h>
#include <sge.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "blocks/block_catalogue.h"
#include "game_session.h"
#include "shell/ground/datafile_loaders.h"
#include "shell/ground/game_assets.h"

namespace {

constexpr int32_t margin = 8;    // around the sheet and inside each tile
constexpr int32_t gridCell = 7;  // a shape cell, with a 1-pixel gap after it
// Colours are 0xRRGGBB; Fill converts them to the sheet's pixel format.
constexpr Uint32 backdrop = 0x303038;
constexpr Uint32 tileColour = 0x484850;
constexpr Uint32 solidColour = 0xE8D070;
constexpr Uint32 emptyColour = 0x5C5C66;

// Gives the exit status 1, so a caller can report and leave in one return statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "cfltool: %s\n", message.c_str());
    return 1;
}

// The font has glyphs for printable ASCII only; anything else would read outside its table.
std::string Printable(const std::string& text) {
    std::string shown = text;
    for (char& c : shown) {
        if (c < 33 || c > 126) {
            c = c == ' ' ? ' ' : '?';
        }
    }
    return shown;
}

// The title comes first, then the three values. LayOut measures these strings and DrawTile writes
// the same ones, so they fit the tile; both also count on exactly four lines.
std::vector<std::string> Labels(size_t index, const Block& block) {
    char values[3][64];
    std::snprintf(values[0], sizeof values[0], "weight %g", block.weight);
    std::snprintf(values[1], sizeof values[1], "capacity %g", block.capacity);
    std::snprintf(values[2], sizeof values[2], "strength %g", block.strength);
    return {std::to_string(index + 1) + " " + Printable(block.imageName), values[0], values[1],
            values[2]};
}

int32_t TextWidth(const std::string& text) {
    // SGE takes a non-const, NUL-terminated char pointer, hence the writable copy here and in
    // Write.
    std::vector<char> copy(text.begin(), text.end());
    copy.push_back('\0');
    return sge_BF_TextSize(GameAssets::font, copy.data()).w;
}

void Write(SDL_Surface* sheet, const std::string& text, int32_t x, int32_t y) {
    std::vector<char> copy(text.begin(), text.end());
    copy.push_back('\0');
    sge_BF_textout(sheet, GameAssets::font, copy.data(), static_cast<Sint16>(x),
                   static_cast<Sint16>(y));
}

void Fill(SDL_Surface* sheet, int32_t x, int32_t y, int32_t w, int32_t h, Uint32 rgb) {
    SDL_Rect rect{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w),
                  static_cast<Uint16>(h)};
    // 0xE8D070 splits into red 232, green 208 and blue 112.
    SDL_FillRect(sheet, &rect,
                 SDL_MapRGB(sheet->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
}

// Every tile has the size of the largest one: the title line, then the picture beside the grid,
// then the three values.
struct Layout {
    int32_t lineHeight = 0;
    int32_t tileWidth = 0;
    int32_t tileHeight = 0;
    int32_t columns = 1;
    int32_t rows = 1;
    // One margin leads and one follows each column: three tiles 100 wide need 8 + 3 * 108 = 332
    // pixels.
    int32_t Width() const { return margin + columns * (tileWidth + margin); }
    int32_t Height() const { return margin + rows * (tileHeight + margin); }
};

// Measures every block for the largest tile, then chooses the grid. GameAssets::font must be
// loaded first, since text sizes come from it.
Layout LayOut(const BlockCatalogue& catalogue) {
    Layout layout;
    layout.lineHeight = sge_BF_GetHeight(GameAssets::font) + 2;
    int32_t bodyWidth = 0;
    int32_t bodyHeight = 0;
    int32_t textWidth = 0;
    for (size_t i = 0; i < catalogue.size(); ++i) {
        const Block& block = *catalogue[i];
        // A picture 32 wide with a shape of 3 columns takes 32 + 8 + 3 * 8 = 64. Width and height
        // maxima may come from different blocks.
        bodyWidth = std::max(bodyWidth, block.image->w + margin + block.width * (gridCell + 1));
        bodyHeight = std::max({bodyHeight, block.image->h, block.height * (gridCell + 1)});
        for (const std::string& label : Labels(i, block)) {
            textWidth = std::max(textWidth, TextWidth(label));
        }
    }
    layout.tileWidth = 2 * margin + std::max(bodyWidth, textWidth);
    // Four lines are the title and three values; the last margin separates the body from the
    // values. DrawTile undoes this sum to find the body height, so the two must change together.
    layout.tileHeight = 2 * margin + bodyHeight + 4 * layout.lineHeight + margin;
    // About four columns for every three rows.
    const double count = static_cast<double>(catalogue.size());
    // Solves for a sheet about 4:3 in pixels: columns squared is count * 4 * height / (3 * width).
    // Twelve square tiles give 16, so 4 columns and 3 rows.
    layout.columns = std::max(1, static_cast<int32_t>(std::ceil(std::sqrt(
                                     count * 4.0 * layout.tileHeight / (3.0 * layout.tileWidth)))));
    // Rounding up can pass the count: one tile 100 wide and 200 high would get 2 columns.
    layout.columns = std::min<int32_t>(layout.columns, std::max<int32_t>(1, catalogue.size()));
    // Rounds up so a partly filled last row counts: 10 tiles in 4 columns need 3 rows.
    layout.rows = std::max<int32_t>(
        1, static_cast<int32_t>((catalogue.size() + layout.columns - 1) / layout.columns));
    return layout;
}

void DrawTile(SDL_Surface* sheet, const Layout& layout, size_t index, const Block& block) {
    // Tiles run row by row: with 4 columns, index 5 lands in column 1 of row 1, counted from 0.
    const int32_t left =
        margin + static_cast<int32_t>(index % layout.columns) * (layout.tileWidth + margin);
    const int32_t top =
        margin + static_cast<int32_t>(index / layout.columns) * (layout.tileHeight + margin);
    Fill(sheet, left, top, layout.tileWidth, layout.tileHeight, tileColour);
    const std::vector<std::string> labels = Labels(index, block);
    Write(sheet, labels[0], left + margin, top + margin);
    const int32_t bodyTop = top + margin + layout.lineHeight;
    // A blit uses just the position of the target rectangle, so its size can stay 0.
    SDL_Rect to{static_cast<Sint16>(left + margin), static_cast<Sint16>(bodyTop), 0, 0};
    SDL_BlitSurface(block.image, nullptr, sheet, &to);
    // Follows this block's own picture width, so grids of different tiles need not line up.
    const int32_t gridLeft = left + 2 * margin + block.image->w;
    for (int32_t row = 0; row < block.height; ++row) {
        for (int32_t col = 0; col < block.width; ++col) {
            // Cells step by 8 pixels but fill 7, leaving the tile colour as a grid line. Empty
            // cells are drawn too, which shows the shape's full extent.
            Fill(sheet, gridLeft + col * (gridCell + 1), bodyTop + row * (gridCell + 1), gridCell,
                 gridCell, block.IsSolid(col, row) ? solidColour : emptyColour);
        }
    }
    // The body height shared by all tiles, not this block's own, so the values sit at the same
    // height across a row.
    const int32_t bodyHeight = layout.tileHeight - 2 * margin - 4 * layout.lineHeight - margin;
    for (size_t line = 1; line < labels.size(); ++line) {
        Write(sheet, labels[line], left + margin,
              bodyTop + bodyHeight + margin + static_cast<int32_t>(line - 1) * layout.lineHeight);
    }
}

// Packs the pixels into tight RGB triples and hands them to libpng's simplified writer. The
// surface must have 32-bit pixels, as the rows are read as Uint32.
bool WriteSurfacePng(SDL_Surface* surface, const std::string& path) {
    std::vector<png_byte> bytes(static_cast<size_t>(surface->w) * surface->h * 3);
    SDL_LockSurface(surface);
    size_t i = 0;
    for (int32_t y = 0; y < surface->h; ++y) {
        // The pitch counts bytes and may include padding, so the row is found before the cast to
        // pixels.
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch);
        for (int32_t x = 0; x < surface->w; ++x) {
            SDL_GetRGB(row[x], surface->format, &bytes[i], &bytes[i + 1], &bytes[i + 2]);
            i += 3;
        }
    }
    SDL_UnlockSurface(surface);
    png_image info;
    // libpng expects the control structure zeroed, with the version set, before its first use.
    std::memset(&info, 0, sizeof info);
    info.version = PNG_IMAGE_VERSION;
    info.width = static_cast<png_uint_32>(surface->w);
    info.height = static_cast<png_uint_32>(surface->h);
    info.format = PNG_FORMAT_RGB;
    const bool written =
        png_image_write_to_file(&info, path.c_str(), 0, bytes.data(), surface->w * 3, nullptr) != 0;
    png_image_free(&info);
    return written;
}

// Needs an open session and leaves it open on every return; DrawBlockSheet closes it.
int DrawLoaded(const std::string& archive, const std::string& out) {
    SDL_Surface* picture = LoadDatafileImage("font.png");
    GameAssets::font =
        picture != nullptr ? sge_BF_CreateFont(picture, SGE_BFTRANSP | SGE_BFSFONT) : nullptr;
    // Runs whether or not the font was made; SDL_FreeSurface accepts null when the picture did not
    // load.
    SDL_FreeSurface(picture);
    if (GameAssets::font == nullptr) {
        return Fail("cannot load the font of " + archive + ": " + SDL_GetError());
    }
    if (!LoadBlockCatalogue()) {
        return Fail("cannot load the blocks of " + archive + ": " + SDL_GetError());
    }
    const BlockCatalogue& catalogue = GameAssets::blockCatalogue;
    // A block file can load without holding a block, which the loader does not count as failure.
    if (catalogue.empty()) {
        return Fail(archive + " holds no blocks");
    }
    const Layout layout = LayOut(catalogue);
    SDL_Surface* sheet = SDL_CreateRGBSurface(SDL_SWSURFACE, layout.Width(), layout.Height(), 32,
                                              0xFF0000, 0xFF00, 0xFF, 0);
    if (sheet == nullptr) {
        return Fail("cannot make a sheet of " + std::to_string(layout.Width()) + " x " +
                    std::to_string(layout.Height()) + " pixels");
    }
    Fill(sheet, 0, 0, sheet->w, sheet->h, backdrop);
    for (size_t i = 0; i < catalogue.size(); ++i) {
        DrawTile(sheet, layout, i, *catalogue[i]);
    }
    const bool written = WriteSurfacePng(sheet, out);
    // Freed before the result is tested, so both outcomes release it; the summary takes its sizes
    // from layout.
    SDL_FreeSurface(sheet);
    if (!written) {
        return Fail("cannot write " + out);
    }
    std::printf("%s: %zu blocks, %d x %d tiles, %d x %d pixels\n", out.c_str(), catalogue.size(),
                layout.columns, layout.rows, layout.Width(), layout.Height());
    return 0;
}

}  // namespace

int DrawBlockSheet(const std::string& archive, const std::string& out) {
    std::string error;
    // The session is closed even when opening it failed, and after DrawLoaded is done with the
    // font and catalogue.
    const int status = OpenGameSession(archive, error) ? DrawLoaded(archive, out) : Fail(error);
    CloseGameSession();
    return status;
}
