// The set-up menu's screen, the series of games it starts and the results screen after them.
#include "match/match_setup.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "match/setup_menu.h"
#include "platform/clock.h"
#include "play/game_driver.h"
#include "play/player_field.h"
#include "play/press_any_key.h"
#include "shell/ground/frame_input.h"
#include "shell/ground/game_assets.h"
#include "shell/ground/menu_key_state.h"
#include "shell/ground/menu_lines.h"

namespace {

char pressAnyKeyText[] = "Press any key to continue...";

void StopMusic() {
    if (GameAssets::audioEnabled) {
        Mix_FadeOutMusic(0);
    }
}

void DrawSetupMenu(const MatchSetupMenu& menu) {
    std::vector<std::string> lines;
    for (int32_t line = 1; line <= setupMenuLines; ++line) {
        lines.push_back(SetupMenuLineText(menu, line));
    }
    DrawMenuLines(lines);
}

// Player k plays quadrant k with control set k.
void CreateFields(int32_t numPlayers) {
    for (int32_t k = 1; k <= numPlayers; ++k) {
        GameAssets::players.push_back(std::make_unique<PlayerField>(k, k));
    }
    for (auto& field : GameAssets::players) {
        field->ResetForMatch();
    }
}

// Draws every field's totals over its quadrant, presents them and waits for a fresh key. Closing
// the window here ends the program normally.
void ShowResults(WinBy winBy) {
    SDL_Surface* screen = GameAssets::screen;
    const int32_t lineHeight = sge_BF_GetHeight(GameAssets::font);
    for (size_t i = 0; i < GameAssets::players.size(); ++i) {
        const PlayerField& field = *GameAssets::players[i];
        const Sint16 x = (i == 0 || i == 2) ? 0 : 400;
        const Sint16 y = (i == 0 || i == 1) ? 0 : 300;
        SDL_Rect quadrant = {x, y, 400, 300};
        SDL_SetClipRect(screen, &quadrant);
        SDL_Rect at = {x, y, 0, 0};
        SDL_BlitSurface(IsMatchLeader(static_cast<int>(i), winBy) ? GameAssets::winnerImage
                                                                  : GameAssets::loserImage,
                        nullptr, screen, &at);
        char totalFormat[] = "Total score: %d";
        char winsFormat[] = "Wins: %d";
        sge_BF_textoutf(screen, GameAssets::font, x + 2, y + 2, totalFormat, field.totalScore);
        sge_BF_textoutf(screen, GameAssets::font, x + 2, y + 2 + lineHeight, winsFormat,
                        field.wins);
    }
    SDL_Rect whole = {0, 0, 800, 600};
    SDL_SetClipRect(screen, &whole);
    const SDL_Rect size = sge_BF_TextSize(GameAssets::font, pressAnyKeyText);
    sge_BF_textout(screen, GameAssets::font, pressAnyKeyText, 400 - size.w / 2, 300 - size.h / 2);
    SDL_UpdateRect(screen, 0, 0, 0, 0);
    if (GameAssets::audioEnabled && Mix_PlayingMusic() == 0) {
        Mix_PlayMusic(GameAssets::victoryMusic, -1);
    }
    WaitForAnyKey();
}

void PlayMatch(const MatchSetupMenu& menu) {
    CreateFields(menu.numPlayers);
    bool stopped = false;
    for (int32_t game = 0; game < menu.gameCount && !stopped; ++game) {
        StopMusic();
        const ThemeIndex theme = ThemeForGame(menu.themeChoice);
        // The quadrants no field covers keep showing the backdrop during the game.
        SDL_BlitSurface(GameAssets::logoImage, nullptr, GameAssets::screen, nullptr);
        stopped = PlayGame(theme);
    }
    if (menu.gameCount > 1 && !stopped) {
        ShowResults(menu.winBy);
    }
    StopMusic();
    GameAssets::players.clear();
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
            PlayMatch(menu);
            return;
        }
        if (action == SetupMenuAction::Back) {
            return;
        }
        DrawSetupMenu(menu);
        GameAssets::framePrev = GameAssets::frameNow;
    }
}
