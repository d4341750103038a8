// artgen: paints every picture of the game and the font picture into one folder.
// Usage: artgen <output folder> <block file> <DejaVuSans-Bold.ttf> <DejaVuSerif-Bold.ttf>
#include <SDL_ttf.h>

#include <cstdio>

#include "art_context.h"

bool Save(const ArtContext& context, const std::string& name, const Image& image,
          PngChannels channels) {
    return WritePng(context.outDir + "/" + name, image, channels);
}

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr,
                     "usage: artgen <output folder> <block file> <sans bold font> <serif bold "
                     "font>\n");
        return 2;
    }
    ArtContext context{argv[1], argv[3], argv[4], argv[2]};
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "artgen: cannot start SDL_ttf: %s\n", TTF_GetError());
        return 1;
    }
    bool ok = PaintFontSheet(context) && PaintBlockSet(context) && PaintBreakOverlays(context) &&
              PaintBreakAnimation(context) && PaintTerrain(context) && PaintMenuBackdrop(context) &&
              PaintTitles(context) && PaintResultSigns(context) && PaintIcons(context);
    TTF_Quit();
    return ok ? 0 : 1;
}
