// Drawing of the menus that are a list of lines over the backdrop.
#include "shell/ground/menu_lines.h"

#include "shell/ground/frame_pacing.h"
#include "shell/ground/game_assets.h"

void DrawMenuLines(const std::vector<std::string>& lines) {
    static StillPicture still;
    std::string shown;
    for (const std::string& line : lines) {
        shown += line + '\n';
    }
    ShowMenuFrame(still, shown, [&lines] {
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
    });
}
