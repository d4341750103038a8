// The blocks' generator: glibc's random_r on a state of 128 bytes, the kind srand() and rand() use.
#include "blocks/block_draws.h"

#include <stdlib.h>

#include <cstring>

namespace {

// random_r keeps 32-bit words in it.
alignas(int32_t) char stateBytes[128];
random_data state;
bool seeded = false;

}  // namespace

void SeedBlockDraws(uint32_t seed) {
    // initstate_r reads the record's old state: it must start zeroed.
    std::memset(&state, 0, sizeof state);
    initstate_r(seed, stateBytes, sizeof stateBytes, &state);
    seeded = true;
}

int32_t DrawBlockNumber() {
    if (!seeded) {
        SeedBlockDraws(1);
    }
    int32_t result = 0;
    random_r(&state, &result);
    return result;
}
