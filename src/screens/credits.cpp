// The credits: centred lines rising over the dimmed menu backdrop.
#include "screens/credits.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "screens/credits_scroll.h"
#include "shell/ground/frame_input.h"
#include "shell/ground/frame_pacing.h"
#include "shell/ground/game_assets.h"
#include "shell/ground/stop_music.h"

namespace {

// Runs the credits as a loop that reads input, advances the offset by the time since the last
// frame and redraws the whole picture. It ends when the last line has left the top or when Escape
// or Space is down; a close request stops the music and ends the process with status 1.
constexpr Uint8 dimmingAlpha = 128;

// The backdrop is redrawn first, which wipes the last frame's lines, and dimmed before the text,
// which so keeps its full brightness.
void DrawCredits(const std::vector<std::string>& lines, float offset, int32_t lineHeight) {
    SDL_Surface* screen = GameAssets::screen;
    SDL_BlitSurface(GameAssets::logoImage, nullptr, screen, nullptr);
    sge_FilledRectAlpha(screen, 0, 0, 800, 600, SDL_MapRGB(screen->format, 0, 0, 0), dimmingAlpha);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) {
            continue;  // an empty line only takes its height
        }
        char* text = const_cast<char*>(lines[i].c_str());
        const SDL_Rect size = sge_BF_TextSize(GameAssets::font, text);
        sge_BF_textout(screen, GameAssets::font, text, static_cast<Sint16>(400 - size.w / 2),
                       CreditsLineY(static_cast<int32_t>(i), lineHeight, offset));
    }
    PresentFrame(FrameKind::Menu);
}

}  // namespace

void RunCredits() {
    const std::vector<std::string> lines = CreditsLines();
    const int32_t lineHeight = sge_BF_GetHeight(GameAssets::font);
    const auto lineCount = static_cast<int32_t>(lines.size());
    float offset = 0.0f;
    // Equal times at the start keep whatever ran before the credits out of the first step.
    GameAssets::frameNow = timeGetTime();
    GameAssets::framePrev = GameAssets::frameNow;
    while (!CreditsFinished(offset, lineHeight, lineCount)) {
        if (ReadFrameInput()) {
            StopMusic();
            std::exit(1);
        }
        if (GameAssets::keyState[SDLK_ESCAPE] || GameAssets::keyState[SDLK_SPACE]) {
            return;
        }
        offset = ScrollCredits(offset,
                               static_cast<int32_t>(GameAssets::frameNow - GameAssets::framePrev));
        DrawCredits(lines, offset, lineHeight);
        // Each step must cover one frame only: 40 ms raises the lines by 2 pixels, and without
        // this line earlier time would be added again.
        GameAssets::framePrev = GameAssets::frameNow;
    }
}
