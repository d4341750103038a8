// The block file split into lines. A line ends at a line feed; a carriage return is an ordinary
// byte. Lines that are empty or hold a '#' anywhere are comments: they are dropped and not counted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One meaningful line of the block file; error messages give its number.
struct BlockFileLine {
    int32_t number = 0;  // 1 for the first meaningful line; skipped lines are not counted
    std::string text;    // without its line feed
};

std::vector<BlockFileLine> SplitBlockFileLines(const uint8_t* bytes, size_t size);
