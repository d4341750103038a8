// Setting up and tearing down the game's surroundings inside the archive tool.
#include "game_session.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <sge.h>

#include <cstdlib>

#include "archive/datafile.h"
#include "blocks/loaded_assets.h"
#include "shell/ground/game_assets.h"

bool OpenGameSession(const std::string& archive, std::string& error) {
    // Never a window or a sound card, whatever the environment says.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) < 0) {
        error = std::string("cannot initialise SDL: ") + SDL_GetError();
        return false;
    }
    // Pictures are converted to the display's format, so there must be a display surface.
    GameAssets::screen = SDL_SetVideoMode(800, 600, 32, 0);
    if (GameAssets::screen == nullptr) {
        error = std::string("cannot set a video mode: ") + SDL_GetError();
        return false;
    }
    sge_Update_OFF();
    // Sounds are decoded into the mixer's format, as the game opens it.
    if (Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 4096) < 0) {
        error = std::string("cannot open the mixer: ") + SDL_GetError();
        return false;
    }
    GameAssets::datafile = new Datafile();
    if (!GameAssets::datafile->Open(archive.c_str(), 0)) {
        error = "cannot open archive " + archive;
        return false;
    }
    return true;
}

void CloseGameSession() {
    ReleaseLoadedAssets();
    if (Mix_QuerySpec(nullptr, nullptr, nullptr) != 0) {
        Mix_CloseAudio();
    }
    SDL_Quit();
    GameAssets::screen = nullptr;
}
