// artgen: paints every picture of the game, the font picture and the desktop icons into one folder,
// and lists the game's pictures' paths, one a line, in the picture list that the build packs into
// data.cfl.
// Usage: artgen <output folder> <block file> <DejaVuSans-Bold.ttf> <DejaVuSerif-Bold.ttf>
//               <picture list>
#include <SDL_ttf.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "art_context.h"
#include "steady_math.h"

namespace {

// The paths of the pictures written so far, in order.
std::vector<std::string> paintedPaths;

bool WritePictureList(const std::string& listPath) {
    std::ofstream list(listPath, std::ios::binary | std::ios::trunc);
    for (const std::string& path : paintedPaths) {
        list << path << '\n';
    }
    list.close();
    if (!list) {
        std::fprintf(stderr, "artgen: cannot write %s\n", listPath.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool Save(const ArtContext& context, const std::string& name, const Image& image,
          PngChannels channels, PictureUse use) {
    const std::string path = context.outDir + "/" + name;
    if (!WritePng(path, image, channels)) {
        return false;
    }
    if (use == PictureUse::Packed) {
        paintedPaths.push_back(path);
    }
    return true;
}

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr,
                     "usage: artgen <output folder> <block file> <sans bold font> <serif bold "
                     "font> <picture list>\n");
        return 2;
    }
    ArtContext context{argv[1], argv[3], argv[4], argv[2]};
    if (!UseDefaultFloatingPoint()) {
        std::fprintf(stderr, "artgen: cannot set the floating point to its defaults\n");
        return 1;
    }
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "artgen: cannot start SDL_ttf: %s\n", TTF_GetError());
        return 1;
    }
    bool ok = PaintFontSheet(context) && PaintBlockSet(context) && PaintBreakOverlays(context) &&
              PaintBreakAnimation(context) && PaintTerrain(context) && PaintMenuBackdrop(context) &&
              PaintTitles(context) && PaintResultSigns(context) && PaintIcons(context);
    TTF_Quit();
    return ok && WritePictureList(argv[5]) ? 0 : 1;
}
