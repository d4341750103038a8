// A stored block of data: a byte count and the bytes it owns (array delete).
#pragma once

#include <cstdint>

struct Chunk {
    uint32_t length = 0;
    uint8_t* bytes = nullptr;
};
