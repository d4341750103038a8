// Planning a match and playing it from its plan: the fields, the seed, the games in their themes
// and the results screen after them.
#include "match/match_plan.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <sge.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "blocks/block_draws.h"
#include "match/setup_menu.h"
#include "play/player_field.h"
#include "play/press_any_key.h"
#include "shell/ground/frame_pacing.h"

namespace {

char pressAnyKeyText[] = "Press any key to continue...";

void StopMusic() {
    if (GameAssets::audioEnabled) {
        Mix_FadeOutMusic(0);
    }
}

}  // namespace

void PresentResults(WinBy winBy) {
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
    PresentScreen();
    if (GameAssets::audioEnabled && Mix_PlayingMusic() == 0) {
        Mix_PlayMusic(GameAssets::victoryMusic, -1);
    }
}

namespace {

// Closing the window on the results ends the program normally.
void ShowResults(WinBy winBy) {
    PresentResults(winBy);
    WaitForAnyKey();
}

}  // namespace

void StartMatchFields(int32_t numPlayers, uint32_t seed) {
    for (int32_t k = 1; k <= numPlayers; ++k) {
        GameAssets::players.push_back(std::make_unique<PlayerField>(k, k));
    }
    for (auto& field : GameAssets::players) {
        field->ResetForMatch();
    }
    // The blocks come from draws of their own, so that nothing else that draws (the music player
    // in its thread, a computer player thinking) changes them, and the match can be played again.
    SeedBlockDraws(seed);
}

MatchPlan PlanMatch(int32_t numPlayers, ThemeChoice themeChoice, int32_t gameCount, WinBy winBy) {
    MatchPlan plan;
    plan.numPlayers = numPlayers;
    plan.themeChoice = themeChoice;
    plan.gameCount = gameCount;
    plan.winBy = winBy;
    plan.seed = static_cast<uint32_t>(std::rand());
    for (int32_t game = 0; game < gameCount; ++game) {
        plan.themes.push_back(ThemeForGame(themeChoice));
    }
    return plan;
}

bool PlayMatch(const MatchPlan& plan, const MatchHooks& hooks) {
    StartMatchFields(plan.numPlayers, plan.seed);
    ComputerSeats computers = MakeComputerSeats(plan.computers, plan.seed);
    GameHooks gameHooks = hooks.game;
    gameHooks.steer = [&computers, &hooks](FrameCommand& command) {
        if (hooks.game.steer) {
            hooks.game.steer(command);
        }
        SteerComputerSeats(computers, GameAssets::players, command);
    };
    bool stopped = false;
    const auto games =
        std::min(static_cast<size_t>(std::max(plan.gameCount, 0)), plan.themes.size());
    for (size_t game = 0; game < games && !stopped; ++game) {
        StopMusic();
        // The quadrants no field covers keep showing the backdrop during the game.
        SDL_BlitSurface(GameAssets::logoImage, nullptr, GameAssets::screen, nullptr);
        if (hooks.gameStarts) {
            hooks.gameStarts(static_cast<int32_t>(game));
        }
        stopped = PlayGame(plan.themes[game], gameHooks);
        if (hooks.gameEnds) {
            hooks.gameEnds(static_cast<int32_t>(game), stopped);
        }
    }
    if (plan.gameCount > 1 && !stopped) {
        ShowResults(plan.winBy);
    }
    StopMusic();
    GameAssets::players.clear();
    return stopped;
}
