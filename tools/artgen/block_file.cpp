// The pieces to paint: the game's parser reads the descriptions, the comments give the materials.
#include "block_file.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "blocks/block_file_lines.h"
#include "blocks/block_file_parser.h"

namespace {

// "# granite: long slab" names granite; other comments name nothing.
std::string MaterialTag(const std::string& line, const std::vector<std::string>& materials) {
    // In "# granite: long slab" the colon is at 9, so the word is " granite" before its leading
    // spaces go. Without a '#', hash is npos and the search for the colon fails too. The match is
    // exact: "Granite" or "granite :" names nothing.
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
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    // The meaningful lines, and for each the material named by the last tag comment before it.
    std::vector<BlockFileLine> lines;
    // Runs parallel to lines: both grow together, so one index serves both.
    std::vector<std::string> lineMaterials;
    std::string material;
    for (BlockFileLine& line : SplitAllBlockFileLines(bytes.data(), bytes.size())) {
        if (line.number == 0) {
            const std::string tag = MaterialTag(line.text, materials);
            // An ordinary comment leaves the current material in force, and so does the end of a
            // piece: untagged pieces inherit the last tag.
            material = tag.empty() ? material : tag;
            continue;
        }
        lines.push_back(std::move(line));
        lineMaterials.push_back(material);
    }
    BlockFileCursor line = lines.begin();
    while (line != lines.end()) {
        BlockArt block;
        // Looked up before parsing, because ReadBlockDescription moves the cursor past the piece.
        // The loop depends on that advance to end.
        block.material = lineMaterials[line - lines.begin()];
        if (!ReadBlockDescription(line, lines.end(), block.shape)) {
            std::fprintf(stderr, "artgen: %s: %s\n", path.c_str(), SDL_GetError());
            return false;
        }
        if (block.material.empty()) {
            std::fprintf(stderr, "artgen: %s: a piece without material tag\n", path.c_str());
            return false;
        }
        // Pieces read before a later failure remain in blocks, so callers must heed the result.
        blocks.push_back(std::move(block));
    }
    return true;
}
