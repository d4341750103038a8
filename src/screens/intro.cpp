// The title sequence: the backdrop, two trembling blurred titles drifting apart and together, the
// sharp title over them, all fading in from black while the intro music plays.
#include "screens/intro.h"

#include <cstdlib>

#include "platform/clock.h"
#include "screens/intro_motion.h"
#include "shell/ground/datafile_loaders.h"
#include "shell/ground/frame_input.h"
#include "shell/ground/frame_pacing.h"
#include "shell/ground/game_assets.h"

namespace {

struct IntroPictures {
    SDL_Surface* title;
    SDL_Surface* blurred;
};

void Blit(SDL_Surface* picture, int32_t x, int32_t y) {
    SDL_Rect at = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    SDL_BlitSurface(picture, nullptr, GameAssets::screen, &at);
}

// One frame; false when Escape, Space or a close request ends the intro.
bool IntroFrame(const IntroPictures& pictures, bool fading) {
    if (ReadFrameInput()) {
        return false;
    }
    if (fading) {
        GameAssets::frameNow = ClampToFade(GameAssets::frameNow, GameAssets::framePrev);
    }
    if (GameAssets::keyState[SDLK_ESCAPE] || GameAssets::keyState[SDLK_SPACE]) {
        return false;
    }
    SDL_BlitSurface(GameAssets::logoImage, nullptr, GameAssets::screen, nullptr);
    // The random numbers are drawn in this order: copy 1 x, copy 1 jitter, copy 2 x, copy 2 jitter.
    const int32_t firstX = 117 + std::rand() % 7;
    const int32_t firstJitter = std::rand() % 7;
    Blit(pictures.blurred, firstX, FirstBlurY(IntroDrift(timeGetTime()), firstJitter));
    const int32_t secondX = 117 + std::rand() % 7;
    const int32_t secondDrift = IntroDrift(timeGetTime());
    Blit(pictures.blurred, secondX, SecondBlurY(secondDrift, std::rand() % 7));
    Blit(pictures.title, 130, 100);
    if (fading) {
        const auto elapsed = static_cast<int32_t>(GameAssets::frameNow - GameAssets::framePrev);
        sge_FilledRectAlpha(GameAssets::screen, 0, 0, 800, 600,
                            SDL_MapRGB(GameAssets::screen->format, 0, 0, 0),
                            IntroFadeAlpha(elapsed));
    }
    PresentFrame(FrameKind::Menu);
    return true;
}

int32_t IntroElapsed() {
    return static_cast<int32_t>(GameAssets::frameNow - GameAssets::framePrev);
}

}  // namespace

void RunIntro() {
    IntroPictures pictures = {LoadDatafileImage("logotext.png"), nullptr};
    if (pictures.title == nullptr) {
        return;
    }
    pictures.blurred = LoadDatafileImage("logotext_blur.png");
    if (pictures.blurred == nullptr) {
        SDL_FreeSurface(pictures.title);
        return;
    }
    Mix_Music* music = nullptr;
    if (GameAssets::audioEnabled) {
        music = Mix_LoadMUS("mirn.ogg");
        if (music == nullptr) {
            SDL_FreeSurface(pictures.blurred);
            SDL_FreeSurface(pictures.title);
            return;
        }
        Mix_PlayMusic(music, 0);
    }
    GameAssets::frameNow = timeGetTime();
    GameAssets::framePrev = GameAssets::frameNow;
    // framePrev holds the start of the intro throughout.
    bool going = true;
    while (going && IntroElapsed() <= introFadeMs - 1) {
        going = IntroFrame(pictures, true);
    }
    while (going && IntroElapsed() <= introLengthMs - 1) {
        going = IntroFrame(pictures, false);
    }
    if (GameAssets::audioEnabled) {
        Mix_FadeOutMusic(0);
        Mix_FreeMusic(music);
    }
    SDL_FreeSurface(pictures.blurred);
    SDL_FreeSurface(pictures.title);
}
