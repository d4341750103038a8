// What every painter needs: where to write and which fonts to draw text with.
#pragma once

#include <string>

#include "image.h"
#include "png_writer.h"

struct ArtContext {
    std::string outDir;
    std::string sansBoldFont;
    std::string serifBoldFont;
    std::string blockFile;
};

// Where a written picture goes: into the game's archive, or beside the game (the desktop icons).
enum class PictureUse { Packed, Installed };

// Writes the picture under the output folder; false (with a message) on failure. Packed pictures
// are named in the picture list.
bool Save(const ArtContext& context, const std::string& name, const Image& image,
          PngChannels channels, PictureUse use = PictureUse::Packed);

bool PaintFontSheet(const ArtContext& context);
bool PaintBlockSet(const ArtContext& context);
bool PaintBreakOverlays(const ArtContext& context);
bool PaintBreakAnimation(const ArtContext& context);
bool PaintTerrain(const ArtContext& context);
bool PaintMenuBackdrop(const ArtContext& context);
bool PaintTitles(const ArtContext& context);
bool PaintResultSigns(const ArtContext& context);
// The desktop icons icon_48.png, icon_128.png and icon_256.png (installed, never packed).
bool PaintIcons(const ArtContext& context);
