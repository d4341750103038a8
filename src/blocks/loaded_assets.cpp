// Releasing everything start-up loads: the game on its way out, and the tools that load the game's
// assets, each when it is done with them.
#include "blocks/loaded_assets.h"

#include <SDL_mixer.h>
#include <sge.h>

#include "archive/datafile.h"
#include "blocks/block_catalogue.h"
#include "blocks/graphics_set.h"
#include "shell/ground/game_assets.h"

void ReleaseLoadedAssets() {
    EmptyBlockCatalogue();
    ReleaseGraphicsSet();
    // Music and sounds exist only while the mixer is open; a failed load leaves the others loaded.
    for (Mix_Music*& music : GameAssets::themeMusic) {
        Mix_FreeMusic(music);
        music = nullptr;
    }
    Mix_FreeMusic(GameAssets::victoryMusic);
    Mix_FreeMusic(GameAssets::menuMusic);
    GameAssets::victoryMusic = nullptr;
    GameAssets::menuMusic = nullptr;
    Mix_FreeChunk(GameAssets::hitSound);
    Mix_FreeChunk(GameAssets::breakingSound);
    GameAssets::hitSound = nullptr;
    GameAssets::breakingSound = nullptr;
    if (GameAssets::datafile != nullptr) {
        GameAssets::datafile->Close();
        delete GameAssets::datafile;
        GameAssets::datafile = nullptr;
    }
    if (GameAssets::font != nullptr) {
        sge_BF_CloseFont(GameAssets::font);
        GameAssets::font = nullptr;
    }
}
