// The one process-wide record: everything start-up loads, the settings, the match's fields and the
// shared frame clock. Every screen reaches it directly.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <sge.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "shell/ground/settings.h"

// The record stands below every subsystem that fills it: it names their types by declaration only,
// and each of those members is defined in its own subsystem's files.
class Datafile;
struct BlockCatalogue;

// 0 india, 1 chick, 2 war: selects a game's music and terrain.
using ThemeIndex = int32_t;
constexpr int32_t themeCount = 3;

struct GameAssets {
    static SDL_Surface* screen;
    static Datafile* datafile;
    static sge_bmpFont* font;
    static bool audioEnabled;
    static Mix_Music* themeMusic[themeCount];
    static Mix_Music* menuMusic;
    static Mix_Music* victoryMusic;
    static Mix_Chunk* hitSound;
    static Mix_Chunk* breakingSound;
    static BlockCatalogue blockCatalogue;  // defined with the block catalogue
    // BlockFileHash of the block file the catalogue was read from: a replay names the blocks it
    // was played with by it.
    static uint64_t blockFileHash;  // defined with the block catalogue
    static SDL_Surface* terrainP1[themeCount];
    static SDL_Surface* terrainP2[themeCount];
    static SDL_Surface* logoImage;
    static SDL_Surface* winnerImage;
    static SDL_Surface* loserImage;
    static std::vector<SDL_Surface*> shuFrames;
    static int numPlayers;
    static bool showIntro;
    static Settings settings;
    static const Uint8* keyState;
    static uint32_t frameNow;
    static uint32_t framePrev;
};
