// Fields and numbers of the block file.
#include "blocks/block_file_fields.h"

#include <algorithm>
#include <boost/tokenizer.hpp>
#include <cstdlib>
#include <limits>

std::vector<std::string> SplitBlockFileFields(const std::string& text) {
    const boost::char_separator<char> separators(" ,\"\n");
    const boost::tokenizer<boost::char_separator<char>> tokens(text, separators);
    return std::vector<std::string>(tokens.begin(), tokens.end());
}

int32_t BlockFileInteger(const std::string& field) {
    // strtol reads exactly what atoi reads and clamps where atoi would overflow.
    const long value = std::strtol(field.c_str(), nullptr, 10);
    return static_cast<int32_t>(std::clamp<long>(value, std::numeric_limits<int32_t>::min(),
                                                 std::numeric_limits<int32_t>::max()));
}

float BlockFileReal(const std::string& field) {
    return static_cast<float>(std::strtod(field.c_str(), nullptr));
}
