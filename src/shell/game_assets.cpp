// Storage of the process-wide record.
#include "shell/game_assets.h"

#include "archive/datafile.h"
#include "play/player_field.h"

SDL_Surface* GameAssets::screen = nullptr;
Datafile* GameAssets::datafile = nullptr;
sge_bmpFont* GameAssets::font = nullptr;
bool GameAssets::audioEnabled = false;
// The empty braces null each slot, so a theme whose music is not loaded reads as a null pointer.
Mix_Music* GameAssets::themeMusic[themeCount] = {};
Mix_Music* GameAssets::menuMusic = nullptr;
Mix_Music* GameAssets::victoryMusic = nullptr;
Mix_Chunk* GameAssets::hitSound = nullptr;
Mix_Chunk* GameAssets::breakingSound = nullptr;
BlockCatalogue GameAssets::blockCatalogue;
SDL_Surface* GameAssets::terrainP1[themeCount] = {};
SDL_Surface* GameAssets::terrainP2[themeCount] = {};
SDL_Surface* GameAssets::logoImage = nullptr;
SDL_Surface* GameAssets::winnerImage = nullptr;
SDL_Surface* GameAssets::loserImage = nullptr;
// Holds plain pointers: emptying the vector frees no surface.
std::vector<SDL_Surface*> GameAssets::shuFrames;
int GameAssets::numPlayers = 2;
bool GameAssets::showIntro = true;
// The vector owns the fields, so removing an entry deletes its field. That deletion needs
// PlayerField's full definition, which is why its header is included here.
std::vector<std::unique_ptr<PlayerField>> GameAssets::players;
const Uint8* GameAssets::keyState = nullptr;
uint32_t GameAssets::frameNow = 0;
uint32_t GameAssets::framePrev = 0;
