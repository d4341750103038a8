#include "block_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

struct Line {
    std::vector<std::string> fields;
    std::string material;  // the material named by the last tag comment before this line
};

std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    for (char ch : line) {
        if (ch == ' ' || ch == ',' || ch == '"' || ch == '\n') {
            if (!field.empty()) {
                fields.push_back(field);
                field.clear();
            }
        } else {
            field += ch;
        }
    }
    if (!field.empty()) {
        fields.push_back(field);
    }
    return fields;
}

// "# granite: long slab" names granite; other comments name nothing.
std::string MaterialTag(const std::string& line, const std::vector<std::string>& materials) {
    size_t hash = line.find('#');
    size_t colon = line.find(':', hash);
    if (colon == std::string::npos) {
        return "";
    }
    std::string word = line.substr(hash + 1, colon - hash - 1);
    word.erase(0, word.find_first_not_of(' '));
    return std::find(materials.begin(), materials.end(), word) != materials.end() ? word : "";
}

}  // namespace

bool ReadBlockFile(const std::string& path, const std::vector<std::string>& materials,
                   std::vector<BlockArt>& blocks) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "artgen: cannot read %s\n", path.c_str());
        return false;
    }
    std::vector<Line> lines;
    std::string text;
    std::string material;
    while (std::getline(in, text)) {
        if (text.find('#') != std::string::npos) {
            std::string tag = MaterialTag(text, materials);
            if (!tag.empty()) {
                material = tag;
            }
            continue;
        }
        if (!text.empty()) {
            lines.push_back(Line{SplitFields(text), material});
        }
    }
    size_t next = 0;
    while (next < lines.size()) {
        const Line& header = lines[next++];
        BlockArt block;
        block.material = header.material;
        if (header.fields.size() < 5 || block.material.empty()) {
            std::fprintf(stderr, "artgen: %s: a piece without header or material tag\n",
                         path.c_str());
            return false;
        }
        block.width = std::atoi(header.fields[0].c_str());
        block.height = std::atoi(header.fields[1].c_str());
        if (block.width < 1 || block.height < 1 ||
            next + static_cast<size_t>(block.height) + 1 > lines.size() ||
            lines[next + block.height].fields.empty()) {
            std::fprintf(stderr, "artgen: %s: bad or truncated piece\n", path.c_str());
            return false;
        }
        for (int32_t row = 0; row < block.height; ++row) {
            const Line& shape = lines[next++];
            for (int32_t col = 0; col < block.width; ++col) {
                bool solid = col < static_cast<int32_t>(shape.fields.size()) &&
                             std::atoi(shape.fields[col].c_str()) == 1;
                block.cells.push_back(solid ? 1 : 0);
            }
        }
        block.imageName = lines[next++].fields[0];
        blocks.push_back(std::move(block));
    }
    return true;
}
