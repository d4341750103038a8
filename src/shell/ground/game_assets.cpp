// Storage of the process-wide record, except the members whose types belong to the blocks and the
// play.
#include "shell/ground/game_assets.h"

// These pointers are null before any other code runs, so a test for null tells whether start-up
// has filled them.
SDL_Surface* GameAssets::screen = nullptr;
Datafile* GameAssets::datafile = nullptr;
sge_bmpFont* GameAssets::font = nullptr;
bool GameAssets::audioEnabled = false;
Mix_Music* GameAssets::themeMusic[themeCount] = {};
Mix_Music* GameAssets::menuMusic = nullptr;
Mix_Music* GameAssets::victoryMusic = nullptr;
Mix_Chunk* GameAssets::hitSound = nullptr;
Mix_Chunk* GameAssets::breakingSound = nullptr;
SDL_Surface* GameAssets::terrainP1[themeCount] = {};
SDL_Surface* GameAssets::terrainP2[themeCount] = {};
SDL_Surface* GameAssets::logoImage = nullptr;
SDL_Surface* GameAssets::winnerImage = nullptr;
SDL_Surface* GameAssets::loserImage = nullptr;
std::vector<SDL_Surface*> GameAssets::shuFrames;
int GameAssets::numPlayers = 2;
bool GameAssets::showIntro = true;
// Default-constructed, as is the record ParseSettings starts from before it uses a line.
Settings GameAssets::settings;
// Null until ReadFrameInput first runs; then it points at SDL's own array or the merged one,
// neither of which is owned here.
const Uint8* GameAssets::keyState = nullptr;
uint32_t GameAssets::frameNow = 0;
uint32_t GameAssets::framePrev = 0;
