// The draws that pick each falling block. They follow the C library generator (SeedBlockDraws(s)
// then DrawBlockNumber() gives what srand(s) then rand() gives) on a state of the game's own: the
// music player draws from the process's shared generator in the audio thread at any moment, and a
// match could not be played again from its seed if it moved the blocks' draws.
#pragma once

#include <cstdint>

// Starts the draws afresh from seed; before the first call they run as from seed 1, as rand() does.
void SeedBlockDraws(uint32_t seed);

// The next draw, 0 to RAND_MAX. Called by the rules thread only.
int32_t DrawBlockNumber();
