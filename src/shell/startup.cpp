// Start-up and shutdown: SDL and the window, the gamepads, the archive, the font, audio, the block
// catalogue and graphics set. Every fatal failure writes its one line and ends the process with
// status 1; the exit handlers close the mixer (when it opened) and then SDL on every path.
#include "shell/startup.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <sge.h>

#include <cstdio>
#include <cstdlib>
#include <new>

#include "archive/datafile.h"
#include "blocks/block_catalogue.h"
#include "blocks/loaded_assets.h"
#include "platform/clock.h"
#include "shell/ground/audio_volumes.h"
#include "shell/ground/datafile_loaders.h"
#include "shell/ground/game_assets.h"
#include "shell/ground/gamepads.h"
#include "shell/ground/held_stderr.h"
#include "shell/ground/video_mode.h"

namespace {

// Writes one start-up message and ends the process; exit runs the registered handlers.
[[noreturn]] void Fail(FILE* stream, const char* format, const char* text = nullptr) {
    std::fprintf(stream, format, text);
    std::fflush(stream);
    std::exit(1);
}

}  // namespace

void OpenWindow(DisplayChoice display, Scaling scaling) {
    // Audio is optional, and SDL 1.2 on SDL 2 fails the whole SDL_Init when it has no audio device
    // (the classic library does not): audio is started on its own, and its failure left to the
    // mixer's message.
    ChooseScaling(scaling);
    const HeldStandardError held = HoldStandardError();
    const bool started = SDL_Init(SDL_INIT_VIDEO) == 0;
    if (started) {
        SDL_InitSubSystem(SDL_INIT_AUDIO);
    }
    ReleaseStandardError(held, !started);
    if (!started) {
        Fail(stderr, "Couldn't initialize SDL: %s.\n", SDL_GetError());
    }
    std::atexit(SDL_Quit);
    SDL_WM_SetCaption("Vorlith", nullptr);
    SDL_ShowCursor(0);
    if (!OpenVideoMode(display)) {
        Fail(stderr, "Couldn't set video mode (800x600x32bits): %s.\n", SDL_GetError());
    }
    SDL_ShowCursor(0);
    SDL_EnableUNICODE(1);
    SDL_EnableKeyRepeat(500, 30);
    sge_Update_OFF();
}

void OpenArchiveAndFont(const char* path) {
    GameAssets::datafile = new (std::nothrow) Datafile();
    if (GameAssets::datafile == nullptr) {
        Fail(stdout, "Couldn't create datafile object.\n");
    }
    if (!GameAssets::datafile->Open(path, 0)) {
        Fail(stdout, "Couldn't load datafile (%s).\n", path);
    }
    SDL_Surface* picture = LoadDatafileImage("font.png");
    if (picture == nullptr) {
        Fail(stdout, "Coulnd't load font (font.png): %s.\n", SDL_GetError());
    }
    GameAssets::font = sge_BF_CreateFont(picture, SGE_BFTRANSP | SGE_BFSFONT);
    if (GameAssets::font == nullptr) {
        Fail(stdout, "Coulnd't create font (font.png): %s.\n", SDL_GetError());
    }
    SDL_FreeSurface(picture);
}

namespace {

void LoadMusic(const char* file, Mix_Music** music) {
    *music = Mix_LoadMUS(file);
    if (*music == nullptr) {
        std::printf("Couldn't load music (%s), audio disabled.\n", file);
        GameAssets::audioEnabled = false;
    }
}

void LoadSound(const char* name, Mix_Chunk** sound) {
    *sound = LoadDatafileSound(name);
    if (*sound == nullptr) {
        std::printf("Couldn't load sound effect (%s), audio disabled.\n", name);
        GameAssets::audioEnabled = false;
        return;
    }
    Mix_VolumeChunk(*sound, fullEffectsChunkVolume);
}

// Audio is optional: any failure here turns it off and start-up goes on.
void OpenMixerAndLoadAudio() {
    GameAssets::audioEnabled = true;
    if (Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 4096) < 0) {
        std::printf("Couldn't initialize audio: %s.\n", SDL_GetError());
        GameAssets::audioEnabled = false;
        return;
    }
    std::atexit(Mix_CloseAudio);
    LoadMusic("india.s3m", &GameAssets::themeMusic[0]);
    LoadMusic("chick.it", &GameAssets::themeMusic[1]);
    LoadMusic("war.it", &GameAssets::themeMusic[2]);
    LoadMusic("victory.it", &GameAssets::victoryMusic);
    LoadMusic("menu.s3m", &GameAssets::menuMusic);
    LoadSound("hit.wav", &GameAssets::hitSound);
    LoadSound("breaking.wav", &GameAssets::breakingSound);
}

}  // namespace

void OpenAudio() {
    OpenMixerAndLoadAudio();
    ApplyVolumes(GameAssets::settings);
    // Registered after the mixer's own close handler, so it runs first: every way out of the
    // program releases the music and sounds while the mixer is still open.
    std::atexit(ReleaseLoadedAssets);
}

void LoadBlocks() {
    if (!LoadBlockCatalogue()) {
        Fail(stderr, "Couldn't load block prototypes: %s.\n", SDL_GetError());
    }
    // Spawning picks from the catalogue, so a block file without blocks cannot be played.
    if (GameAssets::blockCatalogue.empty()) {
        SDL_SetError("the block file holds no blocks");
        Fail(stderr, "Couldn't load block prototypes: %s.\n", SDL_GetError());
    }
}

[[noreturn]] void ShutDown() {
    ReleaseLoadedAssets();
    std::fflush(stdout);
    std::exit(0);
}

void StartUp(DisplayChoice display) {
    OpenWindow(display, GameAssets::settings.scaling);
    OpenGamepads();
    OpenArchiveAndFont("data.cfl");
    OpenAudio();
    std::fflush(stdout);
    std::srand(timeGetTime());
    LoadBlocks();
}
