// Splitting the block file into its lines and picking out the meaningful ones.
#include "blocks/block_file_lines.h"

#include <algorithm>

std::vector<BlockFileLine> SplitAllBlockFileLines(const uint8_t* bytes, size_t size) {
    std::vector<BlockFileLine> lines;
    const uint8_t* const end = bytes + size;
    const uint8_t* begin = bytes;
    int32_t number = 0;
    // The bytes after the last line feed form a last line of their own.
    while (begin < end) {
        const uint8_t* const lineEnd = std::find(begin, end, uint8_t{'\n'});
        const bool meaningful =
            lineEnd != begin && std::find(begin, lineEnd, uint8_t{'#'}) == lineEnd;
        lines.push_back({meaningful ? ++number : 0, std::string(begin, lineEnd)});
        begin = lineEnd == end ? end : lineEnd + 1;
    }
    return lines;
}

std::vector<BlockFileLine> SplitBlockFileLines(const uint8_t* bytes, size_t size) {
    std::vector<BlockFileLine> lines = SplitAllBlockFileLines(bytes, size);
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const BlockFileLine& line) { return line.number == 0; }),
                lines.end());
    return lines;
}
