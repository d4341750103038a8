// The block catalogue and the graphics set, built in their loading order.
#include "blocks/block_catalogue_build.h"

#include "blocks/block_catalogue.h"
#include "blocks/block_file_parser.h"
#include "blocks/graphics_set.h"
#include "shell/ground/game_assets.h"

bool BuildBlockCatalogue(const std::vector<BlockFileLine>& lines, const PictureDecoder& decode) {
    // The overlays are needed only until every damage picture is composed.
    std::vector<OwnedSurface> breakOverlays;
    if (!LoadBreakOverlays(decode, breakOverlays) || !LoadBreakAnimation(decode)) {
        return false;
    }
    EmptyBlockCatalogue();
    return ParseBlockFile(lines, breakOverlays, decode, GameAssets::blockCatalogue) &&
           LoadTerrain(decode) && LoadScreenPictures(decode);
}
