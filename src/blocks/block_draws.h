// The draws that pick each falling block: a value a match owns and hands to its fields' steps, so
// that a match's state can be copied and played on from any frame. They follow the C library
// generator (BlockDraws(s) then DrawBlockNumber gives what srand(s) then rand() gives), on a state
// of their own: the music player draws from the process's shared generator in the audio thread at
// any moment, and a match could not be played again from its seed if that moved the blocks' draws.
#pragma once

#include <array>
#include <cstdint>

// The additive feedback generator behind glibc's rand(): 31 words, each draw adds the word three
// places back into the current one. Positions are indices, so a copy draws on by itself.
struct BlockDraws {
    static constexpr int32_t words = 31;
    static constexpr int32_t separation = 3;

    std::array<uint32_t, words> table{};
    // The word the next draw adds into, and the one it adds.
    int32_t front = separation;
    int32_t rear = 0;

    // Starts the draws from seed; without one they run as from seed 1, as rand() does.
    explicit BlockDraws(uint32_t seed = 1);
};

// The next draw, 0 to RAND_MAX.
int32_t DrawBlockNumber(BlockDraws& draws);
