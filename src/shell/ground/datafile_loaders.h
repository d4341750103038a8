// Decoding archive entries into pictures and sounds. Both give null with the SDL error text set
// when the entry is missing or does not decode (a picture also when its PNG chunks do not lie
// within the entry); the caller owns what they return.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

SDL_Surface* LoadDatafileImage(const char* name);
Mix_Chunk* LoadDatafileSound(const char* name);
