// The block file split into lines. A line ends at a line feed; a carriage return is an ordinary
// byte. Lines that are empty or hold a '#' anywhere are comments: the game drops them and does not
// count them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One line of the block file; error messages give a meaningful line's number.
struct BlockFileLine {
    int32_t number = 0;  // 1 for the first meaningful line; comments are 0 and not counted
    std::string text;    // without its line feed
};

// The meaningful lines, as the game reads them.
std::vector<BlockFileLine> SplitBlockFileLines(const uint8_t* bytes, size_t size);

// Every line, the comments included; a comment's number is 0. For readers that also look at the
// comments, as the art generator does.
std::vector<BlockFileLine> SplitAllBlockFileLines(const uint8_t* bytes, size_t size);
