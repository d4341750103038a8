// Start-up for headless games. Another block file is laid over the archive as a one-entry archive
// in memory, so the game's own loader reads it exactly as it reads the real one.
#include "sim_assets.h"

#include <SDL.h>
#include <sge.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "archive/datafile.h"
#include "blocks/block_catalogue.h"
#include "blocks/graphics_set.h"
#include "shell/datafile_loaders.h"
#include "shell/game_assets.h"

namespace {

// The bytes of the overlay archive; the Datafile reads them through its kept handle until closed.
std::string overlayBytes;

void PutWord(std::string& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFFu));
    }
}

// An archive holding one entry "blocks.txt" with the given content, stored unfiltered.
std::string BlockFileArchive(const std::string& content) {
    const std::string name = "blocks.txt";
    const uint32_t entryOffset = 12;
    const uint32_t directoryOffset = entryOffset + 4 + static_cast<uint32_t>(content.size());
    const uint32_t directorySize = 14 + static_cast<uint32_t>(name.size());
    std::string out = "CFL3";
    PutWord(out, directoryOffset);
    PutWord(out, directorySize);
    PutWord(out, static_cast<uint32_t>(content.size()));
    out += content;
    PutWord(out, 0);  // directory filter code: stored as is
    PutWord(out, directorySize);
    PutWord(out, static_cast<uint32_t>(content.size()));
    PutWord(out, entryOffset);
    PutWord(out, 0);  // entry filter code
    out.push_back(static_cast<char>(name.size() & 0xFFu));
    out.push_back(static_cast<char>(name.size() >> 8));
    out += name;
    return out;
}

}  // namespace

bool LayBlockFileOver(const std::string& blockFilePath, std::string& error) {
    std::ifstream file(blockFilePath, std::ios::binary);
    if (!file) {
        error = "cannot read block file " + blockFilePath;
        return false;
    }
    std::ostringstream content;
    content << file.rdbuf();
    overlayBytes = BlockFileArchive(content.str());
    FILE* handle = fmemopen(&overlayBytes[0], overlayBytes.size(), "rb");
    if (handle == nullptr || !GameAssets::datafile->OpenHandle(handle)) {
        error = "cannot lay block file over the archive";
        return false;
    }
    return true;
}

bool OpenSimAssets(const std::string& datafilePath, const std::string& blockFilePath,
                   std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        error = std::string("SDL: ") + SDL_GetError();
        return false;
    }
    GameAssets::screen = SDL_SetVideoMode(800, 600, 32, 0);
    if (GameAssets::screen == nullptr) {
        error = std::string("video mode: ") + SDL_GetError();
        return false;
    }
    sge_Update_OFF();
    GameAssets::audioEnabled = false;
    GameAssets::datafile = new Datafile();
    if (!GameAssets::datafile->Open(datafilePath.c_str(), 0)) {
        error = "cannot open archive " + datafilePath;
        return false;
    }
    SDL_Surface* picture = LoadDatafileImage("font.png");
    if (picture == nullptr) {
        error = std::string("font: ") + SDL_GetError();
        return false;
    }
    GameAssets::font = sge_BF_CreateFont(picture, SGE_BFTRANSP | SGE_BFSFONT);
    SDL_FreeSurface(picture);
    if (GameAssets::font == nullptr) {
        error = std::string("font: ") + SDL_GetError();
        return false;
    }
    if (!blockFilePath.empty() && !LayBlockFileOver(blockFilePath, error)) {
        return false;
    }
    if (!LoadBlockCatalogue()) {
        error = std::string("blocks: ") + SDL_GetError();
        return false;
    }
    if (GameAssets::blockCatalogue.empty()) {
        error = "the block file holds no blocks";
        return false;
    }
    return true;
}

void CloseSimAssets() {
    EmptyBlockCatalogue();
    ReleaseGraphicsSet();
    if (GameAssets::font != nullptr) {
        sge_BF_CloseFont(GameAssets::font);
        GameAssets::font = nullptr;
    }
    delete GameAssets::datafile;
    GameAssets::datafile = nullptr;
    SDL_Quit();
    GameAssets::screen = nullptr;
    overlayBytes.clear();
}
