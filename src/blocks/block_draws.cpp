// The blocks' generator, as glibc seeds and steps the 128-byte state that srand() and rand() use.
#include "blocks/block_draws.h"

BlockDraws::BlockDraws(uint32_t seed) {
    // A zero seed would leave every word zero; the C library takes 1 in its place.
    const auto first = static_cast<int32_t>(seed == 0 ? 1u : seed);
    table[0] = static_cast<uint32_t>(first);
    // Each word is 16807 times the one before modulo 2^31 - 1, by Schrage's method.
    int64_t word = first;
    for (int32_t i = 1; i < words; ++i) {
        const int64_t high = word / 127773;
        const int64_t low = word % 127773;
        word = 16807 * low - 2836 * high;
        if (word < 0) {
            word += 2147483647;
        }
        table[i] = static_cast<uint32_t>(word);
    }
    // The first 310 draws are thrown away, as the C library does.
    for (int32_t i = 0; i < 10 * words; ++i) {
        DrawBlockNumber(*this);
    }
}

int32_t DrawBlockNumber(BlockDraws& draws) {
    const uint32_t sum = draws.table[draws.front] + draws.table[draws.rear];
    draws.table[draws.front] = sum;
    draws.front = draws.front + 1 == BlockDraws::words ? 0 : draws.front + 1;
    draws.rear = draws.rear + 1 == BlockDraws::words ? 0 : draws.rear + 1;
    // The lowest bit is the least random: it is dropped.
    return static_cast<int32_t>(sum >> 1);
}
