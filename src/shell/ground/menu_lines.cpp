// Drawing of the menus that are a list of lines over the backdrop.
#include "shell/ground/menu_lines.h"

#include "shell/ground/frame_pacing.h"
#include "shell/ground/game_assets.h"

namespace {

// Turns a menu's lines into one string that stands for its picture, and hands ShowMenuFrame that
// string with the drawing code, which runs only when the picture must be shown again. Large text
// is first drawn at the font's own size on a small surface and then copied to the screen pixel by
// pixel, enlarged.
constexpr int32_t largeScale = 4;

// The text in the font, each pixel a largeScale square, over what the screen shows at x, y.
void DrawLargeText(const std::string& text, int32_t x, int32_t y) {
    std::vector<char> chars(text.begin(), text.end());
    chars.push_back('\0');
    const SDL_Rect size = sge_BF_TextSize(GameAssets::font, chars.data());
    const SDL_PixelFormat* format = GameAssets::screen->format;
    // With the screen's own masks a pixel of the small surface can be stored in the screen as it
    // is.
    SDL_Surface* small = SDL_CreateRGBSurface(SDL_SWSURFACE, size.w, size.h, 32, format->Rmask,
                                              format->Gmask, format->Bmask, format->Amask);
    // The copy below moves whole Uint32 pixels, so on a screen of another depth no large text is
    // drawn.
    if (small == nullptr || format->BytesPerPixel != 4) {
        SDL_FreeSurface(small);
        return;
    }
    // A key colour no letter of the font has marks the background to leave as it is.
    const Uint32 key = SDL_MapRGB(small->format, 255, 0, 255);
    SDL_FillRect(small, nullptr, key);
    sge_BF_textout(small, GameAssets::font, chars.data(), 0, 0);
    SDL_LockSurface(small);
    SDL_LockSurface(GameAssets::screen);
    SDL_Surface* screen = GameAssets::screen;
    for (int32_t row = 0; row < small->h; ++row) {
        const auto* from = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(small->pixels) + row * small->pitch);
        for (int32_t column = 0; column < small->w; ++column) {
            if (from[column] == key)
                continue;
            // With x = 20 and y = 100, the pixel at column 3, row 2 fills 32 to 35 across and 108
            // to 111 down.
            for (int32_t dy = 0; dy < largeScale; ++dy) {
                const int32_t sy = y + row * largeScale + dy;
                // Writing into pixels passes by SDL's clipping, so squares that cross an edge are
                // cut here.
                if (sy < 0 || sy >= screen->h)
                    continue;
                auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(screen->pixels) +
                                                     sy * screen->pitch);
                for (int32_t dx = 0; dx < largeScale; ++dx) {
                    const int32_t sx = x + column * largeScale + dx;
                    if (sx >= 0 && sx < screen->w)
                        to[sx] = from[column];
                }
            }
        }
    }
    SDL_UnlockSurface(GameAssets::screen);
    SDL_UnlockSurface(small);
    SDL_FreeSurface(small);
}

}  // namespace

void DrawMenuLines(const std::vector<std::string>& lines, const std::string& large) {
    // One record serves every caller, so two menus with the same text count as the same picture.
    static StillPicture still;
    std::string shown = large + '\n';
    for (const std::string& line : lines) {
        shown += line + '\n';
    }
    ShowMenuFrame(still, shown, [&lines, &large] {
        SDL_BlitSurface(GameAssets::logoImage, nullptr, GameAssets::screen, nullptr);
        const int32_t lineHeight = sge_BF_GetHeight(GameAssets::font);
        int32_t y = 20;
        for (const std::string& line : lines) {
            // SGE takes its text as char*.
            std::vector<char> text(line.begin(), line.end());
            text.push_back('\0');
            sge_BF_textout(GameAssets::screen, GameAssets::font, text.data(), 20,
                           static_cast<Sint16>(y));
            y += lineHeight;
        }
        // y already stands one line below the last, so adding lineHeight leaves an empty line
        // between.
        if (!large.empty())
            DrawLargeText(large, 20, y + lineHeight);
    });
}
