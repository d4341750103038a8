// The catalogue the game plays with: read with the graphics set from the archive at start-up,
// released at shutdown.
#include "blocks/block_catalogue.h"

#include "archive/datafile.h"
#include "blocks/block_catalogue_build.h"
#include "blocks/block_file_hash.h"
#include "blocks/block_pictures.h"
#include "shell/ground/datafile_loaders.h"
#include "shell/ground/game_assets.h"

// Loads the block file from GameAssets::datafile, which must be set beforehand, and passes its
// lines to BuildBlockCatalogue to fill the shared catalogue.
BlockCatalogue GameAssets::blockCatalogue;
uint64_t GameAssets::blockFileHash = 0;

bool LoadBlockCatalogue() {
    return LoadBlockCatalogue(LoadDatafileImage);
}

bool LoadBlockCatalogue(const PictureDecoder& decode) {
    const char* const blockFileName = "blocks.txt";
    uint8_t* bytes =
        GameAssets::datafile != nullptr ? GameAssets::datafile->Load(blockFileName) : nullptr;
    if (bytes == nullptr) {
        SDL_SetError("File (blocks.txt) not found!");
        return false;
    }
    const size_t size = GameAssets::datafile->Size(blockFileName);
    // Stored before the build, so the new hash stays even when BuildBlockCatalogue fails.
    GameAssets::blockFileHash = BlockFileHash(bytes, size);
    const std::vector<BlockFileLine> lines = SplitBlockFileLines(bytes, size);
    delete[] bytes;
    return BuildBlockCatalogue(lines, decode);
}

void EmptyBlockCatalogue() {
    // Blocks hold plain surface pointers that clear() would drop without freeing, so the pictures
    // go first. Live copies share them and must not draw afterwards.
    for (const std::unique_ptr<Block>& prototype : GameAssets::blockCatalogue) {
        ReleaseBlockPictures(*prototype);
    }
    GameAssets::blockCatalogue.clear();
}
