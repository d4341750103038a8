// The main menu's screen: the backdrop, the title, the items on dark ovals and the version text.
#include "shell/main_menu.h"

#include <cstdio>
#include <string>

#include "match/match_setup.h"
#include "match/net_screens.h"
#include "match/replay_theatre.h"
#include "platform/clock.h"
#include "screens/credits.h"
#include "shell/ground/datafile_loaders.h"
#include "shell/ground/frame_input.h"
#include "shell/ground/frame_pacing.h"
#include "shell/ground/game_assets.h"
#include "shell/ground/game_version.h"
#include "shell/ground/menu_key_delay.h"
#include "shell/ground/menu_key_state.h"
#include "shell/ground/stop_music.h"
#include "shell/main_menu_keys.h"
#include "shell/settings_screen.h"

namespace {

struct MenuItem {
    const char* text;
    int32_t textTop;
};

// "New game" and "Settings" stand where they always did; the replays come before the credits, the
// network after them, and "Quit" stays last, each a step of 75 pixels below the one before.
const MenuItem menuItems[mainMenuItems] = {{"New game", 175},     {"Settings", 250},
                                           {"Replays", 325},      {"Credits", 400},
                                           {"Network game", 475}, {"Quit", 550}};

constexpr Uint8 selectedOvalAlpha = 192;
constexpr Uint8 otherOvalAlpha = 64;

void PlayMenuMusic() {
    if (GameAssets::audioEnabled) {
        Mix_PlayMusic(GameAssets::menuMusic, -1);
    }
}

}  // namespace

void DrawMainMenu(const MainMenu& menu, SDL_Surface* title) {
    SDL_Surface* screen = GameAssets::screen;
    SDL_BlitSurface(GameAssets::logoImage, nullptr, screen, nullptr);
    SDL_Rect titleAt = {220, 30, 0, 0};
    SDL_BlitSurface(title, nullptr, screen, &titleAt);
    const Uint32 black = SDL_MapRGB(screen->format, 0, 0, 0);
    for (int32_t i = 0; i < mainMenuItems; ++i) {
        char* text = const_cast<char*>(menuItems[i].text);
        const SDL_Rect size = sge_BF_TextSize(GameAssets::font, text);
        const int32_t ovalCentreY = menuItems[i].textTop - 1 + size.h / 2;
        sge_FilledEllipseAlpha(screen, 399, static_cast<Sint16>(ovalCentreY), size.w, size.h, black,
                               menu.selectedLine == i + 1 ? selectedOvalAlpha : otherOvalAlpha);
        sge_BF_textout(screen, GameAssets::font, text, static_cast<Sint16>(400 - size.w / 2),
                       static_cast<Sint16>(menuItems[i].textTop));
    }
    // SGE takes the text unchanged through a pointer that is not const.
    char* versionText = const_cast<char*>(gameVersionText);
    const SDL_Rect versionSize = sge_BF_TextSize(GameAssets::font, versionText);
    sge_BF_textout(screen, GameAssets::font, versionText, static_cast<Sint16>(800 - versionSize.w),
                   static_cast<Sint16>(600 - versionSize.h));
}

namespace {

// With audio the music fades out over 250 ms while the last picture stays on the screen.
void FadeOutForQuit() {
    if (!GameAssets::audioEnabled) {
        return;
    }
    Mix_FadeOutMusic(250);
    GameAssets::frameNow = timeGetTime();
    GameAssets::framePrev = GameAssets::frameNow;
    while (static_cast<int32_t>(GameAssets::frameNow - GameAssets::framePrev) <= 249) {
        GameAssets::frameNow = timeGetTime();
    }
}

}  // namespace

void RunMainMenu() {
    SDL_Surface* title = LoadDatafileImage("vlt_text.png");
    if (title == nullptr) {
        std::printf("Error loading image (vlt_text.png).\n");
        return;
    }
    PlayMenuMusic();
    GameAssets::frameNow = timeGetTime();
    GameAssets::framePrev = GameAssets::frameNow;
    MainMenu menu;
    StillPicture still;
    for (;;) {
        if (ReadFrameInput(PressMenuKeys)) {
            StopMusic();
            SDL_FreeSurface(title);
            return;
        }
        const auto elapsed = static_cast<int32_t>(GameAssets::frameNow - GameAssets::framePrev);
        const MainMenuAction action = UpdateMainMenu(menu, GameAssets::keyState, elapsed);
        switch (action) {
            case MainMenuAction::NewGame:
                RunMatchSetup();
                // A match stops the music on its way out; "Back" leaves the menu music playing.
                if (GameAssets::audioEnabled && Mix_PlayingMusic() == 0) {
                    PlayMenuMusic();
                }
                break;
            case MainMenuAction::NetworkGame:
                RunNetworkMenu();
                if (GameAssets::audioEnabled && Mix_PlayingMusic() == 0) {
                    PlayMenuMusic();
                }
                break;
            case MainMenuAction::Settings:
                RunSettings();
                break;
            case MainMenuAction::Replays:
                RunReplayTheatre();
                break;
            case MainMenuAction::Credits:
                RunCredits();
                break;
            case MainMenuAction::Quit:
                FadeOutForQuit();
                SDL_FreeSurface(title);
                return;
            case MainMenuAction::None:
                break;
        }
        if (action != MainMenuAction::None) {
            // The sub-screen ran its own clock: the delay counts from its return, so a Return key
            // still held does not act again at once.
            menu.menuKeyDelay = menuKeyDelayMs;
            GameAssets::frameNow = timeGetTime();
        }
        ShowMenuFrame(still, "main menu " + std::to_string(menu.selectedLine),
                      [&menu, title] { DrawMainMenu(menu, title); });
        GameAssets::framePrev = GameAssets::frameNow;
    }
}
