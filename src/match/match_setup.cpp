// The set-up menu's screen, the series of games it starts and the results screen after them.
#include "match/match_setup.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "match/match_plan.h"
#include "match/match_recorder.h"
#include "match/setup_menu.h"
#include "platform/clock.h"
#include "shell/ground/frame_input.h"
#include "shell/ground/game_assets.h"
#include "shell/ground/menu_key_state.h"

namespace {

void StopMusic() {
    if (GameAssets::audioEnabled) {
        Mix_FadeOutMusic(0);
    }
}

void DrawText(const std::string& text, int32_t x, int32_t y) {
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    sge_BF_textout(GameAssets::screen, GameAssets::font, buffer.data(), static_cast<Sint16>(x),
                   static_cast<Sint16>(y));
}

void DrawSetupMenu(const MatchSetupMenu& menu) {
    SDL_BlitSurface(GameAssets::logoImage, nullptr, GameAssets::screen, nullptr);
    const int32_t lineHeight = sge_BF_GetHeight(GameAssets::font);
    for (int32_t line = 1; line <= setupMenuLines; ++line) {
        DrawText(SetupMenuLineText(menu, line), 20, 20 + (line - 1) * lineHeight);
    }
    SDL_UpdateRect(GameAssets::screen, 0, 0, 0, 0);
}

}  // namespace

void RunMatchSetup() {
    MatchSetupMenu menu;
    menu.numPlayers = GameAssets::numPlayers;
    GameAssets::frameNow = timeGetTime();
    GameAssets::framePrev = GameAssets::frameNow;
    for (;;) {
        if (ReadFrameInput(PressMenuKeys)) {
            StopMusic();
            std::exit(1);
        }
        const auto elapsed = static_cast<int32_t>(GameAssets::frameNow - GameAssets::framePrev);
        const SetupMenuAction action = UpdateMatchSetupMenu(menu, GameAssets::keyState, elapsed);
        GameAssets::numPlayers = menu.numPlayers;
        if (action == SetupMenuAction::StartMatch) {
            PlayRecordedMatch(
                PlanMatch(menu.numPlayers, menu.themeChoice, menu.gameCount, menu.winBy));
            return;
        }
        if (action == SetupMenuAction::Back) {
            return;
        }
        DrawSetupMenu(menu);
        GameAssets::framePrev = GameAssets::frameNow;
    }
}
