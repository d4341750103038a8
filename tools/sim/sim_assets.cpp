// Start-up for headless games. Another block file is laid over the archive as a one-entry archive,
// so the game's own loader reads it exactly as it reads the real one.
#include "sim_assets.h"

#include <SDL.h>
#include <sge.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "archive/archive_writer.h"
#include "archive/datafile.h"
#include "blocks/block_catalogue.h"
#include "blocks/loaded_assets.h"
#include "shell/ground/datafile_loaders.h"
#include "shell/ground/game_assets.h"

// The file as a one-entry archive, stored unfiltered, packed by the archive writer into a temporary
// file that the Datafile keeps open until it closes.
bool LayBlockFileOver(const std::string& blockFilePath, std::string& error) {
    std::ifstream file(blockFilePath, std::ios::binary);
    if (!file) {
        error = "cannot read block file " + blockFilePath;
        return false;
    }
    ArchiveInput entry{"blocks.txt", std::vector<uint8_t>(std::istreambuf_iterator<char>(file),
                                                          std::istreambuf_iterator<char>())};
    FILE* handle = std::tmpfile();
    const bool written = handle != nullptr && WriteArchive(handle, {entry}, 0);
    if (handle != nullptr && (!written || std::fseek(handle, 0, SEEK_SET) != 0)) {
        std::fclose(handle);
        handle = nullptr;
    }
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
    ReleaseLoadedAssets();
    SDL_Quit();
    GameAssets::screen = nullptr;
}
