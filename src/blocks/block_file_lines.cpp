// Splitting the block file into its meaningful lines.
#include "blocks/block_file_lines.h"

#include <algorithm>

std::vector<BlockFileLine> SplitBlockFileLines(const uint8_t* bytes, size_t size) {
    std::vector<BlockFileLine> lines;
    const uint8_t* const end = bytes + size;
    const uint8_t* begin = bytes;
    int32_t number = 0;
    // The bytes after the last line feed form a last line of their own.
    while (begin < end) {
        const uint8_t* const lineEnd = std::find(begin, end, uint8_t{'\n'});
        if (lineEnd != begin && std::find(begin, lineEnd, uint8_t{'#'}) == lineEnd) {
            lines.push_back({++number, std::string(begin, lineEnd)});
        }
        begin = lineEnd == end ? end : lineEnd + 1;
    }
    return lines;
}
